#pragma once
// The destinations tree: destinations as roots, their phones as children. A drag moves a node
// within the tree; whether a drop is allowed and what it does is the page's decision, so the
// tree only asks and reports (tests call the same decisions directly).
#include <QTreeWidget>
#include <functional>

namespace zv {

class DestTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DestTree(QWidget* parent = nullptr);

  // Whether `dragged` may be dropped on `target` (nullptr: not over a node).
  std::function<bool(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> AcceptsDrop;
  // Carries out an accepted drop.
  std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> Dropped;
  // A drag that started here ended, wherever it ended.
  std::function<void()> DragEnded;
  // The text of a node was edited in place.
  std::function<void(QTreeWidgetItem* item, const QString& text)> Edited;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(QDropEvent* event);
};

}  // namespace zv
