#include "editor/relays_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

RelaysPage::RelaysPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet4"));
  Label29 = new QLabel(QString::fromUtf8("Тип реакции "), this);
  Label29->setObjectName(QStringLiteral("Label29"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label29);
  layout->addStretch();
}

void RelaysPage::Refresh() {}

}  // namespace zv
