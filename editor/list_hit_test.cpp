/*
 * Asks the view which index lies under a viewport point and returns its row and column, or the
 * default -1, -1 when there is none.
 */
#include "editor/list_hit_test.h"

#include <QAbstractItemView>

namespace zv {

ListHit HitTest(const QAbstractItemView* view, const QPoint& viewportPos) {
  const QModelIndex index = view->indexAt(viewportPos);
  if (!index.isValid()) return {};
  return {index.row(), index.column()};
}

}  // namespace zv
