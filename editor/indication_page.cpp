#include "editor/indication_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/flag_boxes.h"
#include "editor/qt_text.h"

namespace zv {
namespace {

// The indicator unit variant is ServiceFlags bit 6 ("Мелот" set, "Кирас" clear), the same bit
// as the general page's emulation priority.
constexpr uint8_t kVariantBit = 0x40;
constexpr int kLinkLossBit = 0;  // LineFlags

struct IndicationBox {
  const char* Name;
  int Tag;  // bit of IndicationFlags
  const char* Caption;
};

constexpr IndicationBox kShown[] = {
    {"CheckBox47", 3, "Индицировать события шлейфа1"},
    {"CheckBox49", 2, "Индицировать события шлейфа2"},
    {"CheckBox50", 1, "Индицировать события шлейфа3"},
    {"CheckBox51", 0, "Индицировать события шлейфа4"},
};
constexpr IndicationBox kSounded[] = {
    {"CheckBox54", 7, "Озвучивать тревоги"},
    {"CheckBox52", 6, "Озвучивать пожары"},
    {"CheckBox53", 5, "Озвучивать неисправности"},
    {"CheckBox55", 4, "Озвучивать задержки взятия\\снятия"},
};

}  // namespace

IndicationPage::IndicationPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet11", "Индикация", parent) {
  auto* GroupBox4 = Named(new QGroupBox(U("Идикация на выводе ТМ инд."), this), "GroupBox4");
  auto* GroupBox7 = Named(new QGroupBox(U("Звуковые события"), this), "GroupBox7");
  // CheckBox47Click: bit (1 << tag) of IndicationFlags follows the box.
  const auto addBoxes = [this](QGroupBox* group, const auto& boxes) {
    auto* column = new QVBoxLayout(group);
    for (const IndicationBox& b : boxes) {
      auto* box = Named(new QCheckBox(U(b.Caption), group), b.Name);
      box->setProperty("Tag", b.Tag);
      bind_.Flag(box, [this] { return &Config().IndicationFlags; }, b.Tag);
      column->addWidget(box);
    }
    return column;
  };
  addBoxes(GroupBox4, kShown);
  QVBoxLayout* sounds = addBoxes(GroupBox7, kSounded);
  // CheckBox56Click: the loss of the link to the monitoring station is announced.
  auto* CheckBox56 = Named(new QCheckBox(U("Озвучивать аварию связи с пультом "), GroupBox7), "CheckBox56");
  BindLineFlag(bind_, CheckBox56, Config(), kLinkLossBit);
  sounds->addWidget(CheckBox56);

  RadioGroup1 = Named(new QGroupBox(U("Исполнение БВИ"), this), "RadioGroup1");
  kiras_ = new QRadioButton(U("Кирас"), RadioGroup1);
  melot_ = new QRadioButton(U("Мелот"), RadioGroup1);
  auto* variants = new QVBoxLayout(RadioGroup1);
  variants->addWidget(kiras_);
  variants->addWidget(melot_);
  // RadioGroup1Click.
  connect(kiras_, &QRadioButton::clicked, this, [this] { Config().General.ServiceFlags() &= uint8_t(~kVariantBit); });
  connect(melot_, &QRadioButton::clicked, this, [this] { Config().General.ServiceFlags() |= kVariantBit; });

  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupBox4);
  groups->addWidget(GroupBox7);
  groups->addWidget(RadioGroup1);
  groups->addStretch();
  auto* page = new QVBoxLayout(this);
  page->addLayout(groups);
  page->addStretch();
}

void IndicationPage::Refresh() {
  EditorPage::Refresh();
  ShowVariant();
}

// TabSheet11Show: the variant too, so the page never shows another than the one stored (the
// general page's emulation priority box writes the same bit).
void IndicationPage::Shown() { Refresh(); }

void IndicationPage::ShowVariant() {
  const bool melot = Config().General.ServiceFlags() & kVariantBit;
  ShowChecked(melot ? melot_ : kiras_, true);
}

}  // namespace zv
