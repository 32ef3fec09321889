#include "editor/indication_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/flag_boxes.h"
#include "editor/qt_text.h"
#include "model/page_texts.h"

namespace zv {
namespace {

// The indicator unit variant is ServiceFlags bit 6 ("Мелот" set, "Кирас" clear), the same bit
// as the general page's emulation priority.
using indication_text::kVariantBit;

// The boxes of each group, in the order of their captions.
constexpr const char* kShownNames[] = {"CheckBox47", "CheckBox49", "CheckBox50", "CheckBox51"};
constexpr const char* kSoundNames[] = {"CheckBox54", "CheckBox52", "CheckBox53", "CheckBox55"};
static_assert(std::size(kShownNames) == std::size(indication_text::kShownFlags));
static_assert(std::size(kSoundNames) == std::size(indication_text::kSoundFlags));

}  // namespace

IndicationPage::IndicationPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet11", "Индикация", parent) {
  using namespace indication_text;
  auto* GroupBox4 = Named(new QGroupBox(U(kShownGroup), this), "GroupBox4");
  auto* GroupBox7 = Named(new QGroupBox(U(kSoundGroup), this), "GroupBox7");
  // CheckBox47Click: bit (1 << tag) of IndicationFlags follows the box.
  const auto addBoxes = [this](QGroupBox* group, const auto& names, const auto& flags) {
    auto* column = new QVBoxLayout(group);
    for (size_t i = 0; i < std::size(flags); ++i) {
      auto* box = Named(new QCheckBox(U(flags[i].Caption), group), names[i]);
      box->setProperty("Tag", flags[i].Bit);
      bind_.Flag(box, [this] { return &Config().IndicationFlags; }, flags[i].Bit);
      column->addWidget(box);
    }
    return column;
  };
  addBoxes(GroupBox4, kShownNames, kShownFlags);
  QVBoxLayout* sounds = addBoxes(GroupBox7, kSoundNames, kSoundFlags);
  // CheckBox56Click: the loss of the link to the monitoring station is announced.
  auto* CheckBox56 = Named(new QCheckBox(U(kLinkLoss.Caption), GroupBox7), "CheckBox56");
  BindLineFlag(bind_, CheckBox56, Config(), kLinkLoss.Bit);
  sounds->addWidget(CheckBox56);

  RadioGroup1 = Named(new QGroupBox(U(kVariantGroup), this), "RadioGroup1");
  kiras_ = new QRadioButton(U(kVariants[0]), RadioGroup1);
  melot_ = new QRadioButton(U(kVariants[1]), RadioGroup1);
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
