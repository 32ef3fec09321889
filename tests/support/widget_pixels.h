#pragma once
// What a widget looks like on the screen, from its painted pixels rather than its palette.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <map>

namespace zv::test {

// The colour that covers most of the widget's painted pixels.
inline QColor DominantColour(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? QColor() : QColor(most->first);
}

}  // namespace zv::test
