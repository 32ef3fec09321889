#pragma once
// Cells drawn by the style as usual, with the grid lines of a report view between them (right
// and bottom edge in the palette's mid colour). Style sheets could draw the lines too, but an
// item rule of a style sheet takes the item's painting away from the style, selection colours
// included.
#include <QStyledItemDelegate>

namespace zv {

class GridLinesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zv
