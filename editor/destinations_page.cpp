#include "editor/destinations_page.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace zv {

DestinationsPage::DestinationsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet2"));
  ComboBox8 = new QComboBox(this);
  ComboBox8->setObjectName(QStringLiteral("ComboBox8"));
  ComboBox8->setEditable(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ComboBox8, 0, Qt::AlignLeft);
  layout->addStretch();
}

void DestinationsPage::Refresh() { FillVoiceRepeatList(0); }

void DestinationsPage::FillVoiceRepeatList(int index) {
  constexpr int kChoices = 8;
  ComboBox8->clear();
  for (int i = 0; i < kChoices; ++i) {
    const int repeats = context_.Config.General.Params(param::VoiceRepeatTable + i);
    ComboBox8->addItem(QStringLiteral("%1: %2").arg(i).arg(repeats));
  }
  ComboBox8->setCurrentIndex(index);
}

}  // namespace zv
