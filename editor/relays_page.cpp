#include "editor/relays_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "editor/qt_text.h"

namespace zv {

RelaysPage::RelaysPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet4", "Реле", parent) {
  Label29 = Named(new QLabel(U("Тип реакции "), this), "Label29");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label29);
  layout->addStretch();
}

void RelaysPage::Hidden() { emit ReactionPreviewStopRequested(); }

void RelaysPage::ShowPreviewStep(bool relayOn) {
  QFont font = Label29->font();
  font.setUnderline(relayOn);
  Label29->setFont(font);
}

}  // namespace zv
