#include "editor/dest_tree.h"

#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

#include "editor/qt_text.h"
#include "model/destination_rules.h"

namespace zv {
namespace {

// In-place editing of a node's text: no longer than a name may be, nothing Windows-1251 cannot
// hold, and the finished text reported to the page.
class NodeTextDelegate : public QStyledItemDelegate {
 public:
  NodeTextDelegate(DestTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setMaxLength(int(kMaxNameLength));
      RefuseOutsideCp1251(edit);
    }
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = tree_->itemFromIndex(index);
    if (!edit || !item) return;
    item->setText(0, edit->text());
    if (tree_->Edited) tree_->Edited(item, edit->text());
    (void)model;
  }

 private:
  DestTree* tree_;
};

}  // namespace

DestTree::DestTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setItemDelegate(new NodeTextDelegate(this));
  setContextMenuPolicy(Qt::CustomContextMenu);
}

void DestTree::mousePressEvent(QMouseEvent* event) {
  // The right button selects the node under it before the menu opens.
  if (event->button() == Qt::RightButton)
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
  QTreeWidget::mousePressEvent(event);
}

// The view's own drag removes the source row whenever the drag ends as a move, and on X11 the
// outcome is the action last accepted while moving rather than the one the drop reported. The
// page moves the node and its record itself, so this drag ignores the outcome altogether.
void DestTree::startDrag(Qt::DropActions supportedActions) {
  QTreeWidgetItem* node = currentItem();
  const QModelIndexList indexes = selectedIndexes();
  QMimeData* data = indexes.isEmpty() ? nullptr : model()->mimeData(indexes);
  if (node && data) {
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = visualItemRect(node);
    drag->setPixmap(viewport()->grab(rect));
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    drag->exec(supportedActions & Qt::MoveAction);
  } else {
    delete data;
  }
  if (DragEnded) DragEnded();
}

bool DestTree::Accepts(QDropEvent* event) {
  if (event->source() != this || !AcceptsDrop) return false;
  return AcceptsDrop(currentItem(), itemAt(event->position().toPoint()));
}

void DestTree::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

void DestTree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event);  // scrolling and the drop indicator
  if (Accepts(event))
    event->accept();
  else
    event->ignore();
}

void DestTree::dropEvent(QDropEvent* event) {
  if (!Accepts(event)) {
    event->ignore();
    return;
  }
  if (Dropped) Dropped(currentItem(), itemAt(event->position().toPoint()));
  event->acceptProposedAction();
  // What the view's own drop would have finished: no more scrolling, no drop indicator.
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
}

}  // namespace zv
