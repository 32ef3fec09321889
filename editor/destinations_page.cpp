#include "editor/destinations_page.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "editor/qt_text.h"

namespace zv {

DestinationsPage::DestinationsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet2", "Адресаты", parent) {
  ComboBox8 = Named(new QComboBox(this), "ComboBox8");
  ComboBox8->setEditable(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ComboBox8, 0, Qt::AlignLeft);
  layout->addStretch();
}

void DestinationsPage::Refresh() { FillVoiceRepeatList(0); }

void DestinationsPage::FillVoiceRepeatList(int index) {
  constexpr int kChoices = 8;
  const QSignalBlocker block(ComboBox8);
  ComboBox8->clear();
  for (int i = 0; i < kChoices; ++i) {
    const int repeats = Config().General.Params(param::VoiceRepeatTable + i);
    ComboBox8->addItem(QStringLiteral("%1: %2").arg(i).arg(repeats));
  }
  ComboBox8->setCurrentIndex(index);
}

}  // namespace zv
