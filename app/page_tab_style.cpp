#include "app/page_tab_style.h"

namespace zv {

int PageTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  const int value = QProxyStyle::pixelMetric(metric, option, widget);
  // Half the usual padding still leaves a clear gap between two captions.
  return metric == PM_TabBarTabHSpace ? value / 2 : value;
}

}  // namespace zv
