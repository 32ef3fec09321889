#pragma once
// The "Общие" page of the main window: SIM PIN and device address, the device's own and service
// numbers with the operator profile that supplies them, test and line-check periods, dialling
// options and time sources. Every control stores into the configuration as the user acts.
#include <array>

#include "editor/editor_page.h"
#include "model/period.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zv {

class NumberEdit;

class GeneralPage : public EditorPage {
  Q_OBJECT

 public:
  explicit GeneralPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;
  // The test periods or the time events changed: "без снятия трубки" is offered only for a
  // test that is sent at all.
  void UpdateTestBoxes();

 private:
  void BuildControls();
  void BindPeriodCombos();
  void BindCountCombo(QComboBox* box, uint8_t& (GeneralSettings::*field)(), PeriodUnit unit);
  void BindNumbers();
  void BindFlags();
  void ShowGeneralPage();
  void ShowProfiles();
  void NumbersChanged();
  void LineOffRule(bool clicked);
  void ProfileChosen(int index);
  void SaveOperatorProfile();
  void Button11Click();

  QLineEdit* Edit8;
  QLineEdit* MaskEdit4;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QComboBox* ComboBox4;
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QComboBox* ComboBox3;
  QComboBox* ComboBox9;
  QComboBox* ComboBox23;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox42;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  QCheckBox* CheckBox7;
  QCheckBox* CheckBox8;
  QCheckBox* CheckBox9;
  QCheckBox* CheckBox10;
  QPushButton* Button11;
  std::array<NumberEdit*, 3> numbers_{};  // Edit1..Edit3
};

}  // namespace zv
