#pragma once
// The style of the main window's tab bar: the application's style with narrower padding beside
// each caption, so that all eleven captions read in full on a 1024-pixel screen.
#include <QProxyStyle>

namespace zv {

class PageTabStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace zv
