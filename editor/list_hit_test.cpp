#include "editor/list_hit_test.h"

#include <QAbstractItemView>
#include <QCursor>

namespace zv {

ListHit HitTest(const QAbstractItemView* view, const QPoint& viewportPos) {
  const QModelIndex index = view->indexAt(viewportPos);
  if (!index.isValid()) return {};
  return {index.row(), index.column()};
}

ListHit HitTestCursor(const QAbstractItemView* view) {
  return HitTest(view, view->viewport()->mapFromGlobal(QCursor::pos()));
}

}  // namespace zv
