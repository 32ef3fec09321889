/*
 * Paints each cell with the base styled delegate, then draws its right and bottom edges in the
 * palette's mid colour. sizeHint adds one pixel each way for those lines.
 */
#include "editor/grid_lines_delegate.h"

#include <QPainter>

namespace zv {

void GridLinesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QRect r = option.rect;
  // save and restore keep the pen change from carrying into later painting on the same painter.
  painter->save();
  painter->setPen(option.palette.color(QPalette::Mid));
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->restore();
}

QSize GridLinesDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  return QStyledItemDelegate::sizeHint(option, index) + QSize(1, 1);  // room for the lines
}

}  // namespace zv
