#pragma once
// The "Адресаты" page of the main window: the destinations and their phones in a tree, and the
// options of the selected destination or phone beside it. Destinations are addressed by
// position in the events' routing masks, so adding, deleting and moving them keeps the masks
// in step.
#include "editor/editor_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;

namespace zv {

class DestTree;

class DestinationsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit DestinationsPage(EditorContext& context, QWidget* parent = nullptr);

  void Refresh() override;
  void Shown() override;

  // Drag and drop inside the tree: whether `dragged` may be dropped on `target` (a destination
  // on a destination, a phone on a phone of the same destination), and the drop itself, which
  // moves the node before the target and the record with it.
  bool DestDragOver(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;
  void DestEndDrag(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

 private:
  // The selected node as positions; phone -1 for a destination node, both -1 for nothing.
  struct Selection {
    int Dest = -1, Phone = -1;
    bool Valid() const { return Dest >= 0; }
  };
  Selection Selected() const;
  Selection NodeOf(QTreeWidgetItem* item) const;
  DestinationRec* SelectedDestination();
  PhoneRec* SelectedPhone();
  uint8_t* SelectedDestFlags();
  uint8_t* SelectedPhoneFlags();

  void BuildDestGroup();
  void BuildFhoneGroup();
  void BindHandlers();

  void RebuildDestTree();
  QTreeWidgetItem* AddDestNode(const DestinationRec& destination);
  void DestChange();
  void DestContextPopup(const QPoint& pos);
  void DestEdited(QTreeWidgetItem* item, const QString& text);
  void DragEnded();

  void AddDestClick();
  void AddFhoneClick();
  void DelDestClick();
  void DelFhoneClick();
  void DelAllDestClick();
  void EditClick();

  void ShowDestSettings(int dest, int phone);
  void ShowDeliveryMode(int mode);
  void ShowConfirmWait();
  void CommitConfirmWait(const QString& text);
  void ShowFormats(const PhoneRec& phone);
  void ShowVoiceRepeat();
  void CommitVoiceRepeat(const QString& text);
  void StoreDialText(QLineEdit* edit, std::string PhoneRec::*field);
  void CheckPhoneAvailability();
  // The voice-message repeat choices of a phone, "i: n" from VoiceRepeatTable entries 1..8,
  // with item `index` selected.
  void FillVoiceRepeatList(int index);

  DestTree* Dest;
  QGroupBox* DestGroup;
  QLineEdit* Edit26;
  QCheckBox* CheckBox11;
  QCheckBox* CheckBox12;
  QCheckBox* CheckBox13;
  QCheckBox* CheckBox14;
  QCheckBox* CheckBox15;
  QCheckBox* CheckBox16;
  QComboBox* ComboBox7;
  QLabel* Label31;
  QComboBox* ComboBox21;
  QComboBox* ComboBox31;
  QGroupBox* FhoneGroup;
  QLineEdit* Edit25;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* Edit7;
  QComboBox* ComboBox5;
  QComboBox* ComboBox6;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QCheckBox* CheckBox17;
  QCheckBox* CheckBox18;
  QCheckBox* CheckBox19;
  QComboBox* ComboBox8;

  int voiceEntry_ = 0;  // the VoiceRepeatTable entry being typed into ComboBox8, 0 for none
};

}  // namespace zv
