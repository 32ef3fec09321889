#pragma once
// Which cell of a list or tree view lies under a point. The view's own hit test is used, so
// scrolling and column widths are taken into account.
#include <QPoint>

class QAbstractItemView;

namespace zv {

struct ListHit {
  int Row = -1;     // row of a top-level item; -1 when the point is over no item
  int Column = -1;  // -1 when the point is over no column
  bool Valid() const { return Row >= 0 && Column >= 0; }
};

// `viewportPos` in the coordinates of the view's viewport (as mouse events of the view give).
ListHit HitTest(const QAbstractItemView* view, const QPoint& viewportPos);

}  // namespace zv
