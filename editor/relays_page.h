#pragma once
// The "Реле" page of the main window: the three relay outputs, the events that start their
// reactions, and the reactions' preview. The rules live in model/relay_items.h.
#include <array>

#include "editor/editor_page.h"
#include "model/relay_items.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv {

class RelaysPage : public EditorPage {
  Q_OBJECT

 public:
  explicit RelaysPage(EditorContext& context, QWidget* parent = nullptr);

  // The whole configuration was replaced: the tree again, the remembered list entries forgotten.
  void Refresh() override;
  // The tree follows the loop kinds and the items the loops page may have deleted.
  void Shown() override;
  // Leaving the page stops the reaction preview.
  void Hidden() override;

  // One step of the main window's reaction preview: "Тип реакции " is underlined while the
  // step switches the relay on.
  void ShowPreviewStep(bool relayOn);

 signals:
  // The main window runs the preview of a reaction (bits 0..2 the entry of ReactionList,
  // bit 7 repeat) and stops it.
  void ReactionPreviewRequested(int reaction);
  void ReactionPreviewStopRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the tree's selection names: an output (node -1), a node, or an item of a node.
  struct Selection {
    int Relay = -1, Node = -1, Item = -1;
  };

  void BuildGroupBox1();
  void BuildRelParam();
  void BuildReactPanel();
  QListWidget* CheckList(const char* name, int tag, const std::vector<QString>& items);

  void RebuildRelayTree();
  void RelayTreeChange();
  void ShowOutput();
  void ShowNode();
  void ShowItem();
  void RelayReactClick(QListWidget* list);
  void RelayReactClickCheck(QListWidgetItem* entry);
  void RelayReactDblClick(QListWidgetItem* entry);
  void RelayTreeContextPopup(const QPoint& pos);
  void AddRelayItemClick(int code);
  void ClearRelayItems();
  void EnableCommonRelayControls(bool on);
  void ShowReaction(QComboBox* box, int reaction);
  void StorePreviewed(const std::function<void(RelayItemRec&)>& change);
  void StoreSelected(const std::function<void(RelayItemRec&)>& change);

  Selection Resolve(QTreeWidgetItem* item) const;
  int ListNode() const { return sel_.Node < 0 ? kCommonNode : sel_.Node; }
  std::vector<RelayItemRec>* NodeItems();
  RelayItemRec* SelectedTypeItem();
  RelayItemRec* SelectedTreeItem();
  QTreeWidgetItem* NodeTreeItem() const;
  QString NodeText(int node) const;
  QString ItemText(int node, const RelayItemRec& item) const;
  QListWidget* ListOf(RelayList list) const;
  RelayList ListTag(const QListWidget* list) const;
  int Intervals(int node) const;

  Selection sel_;
  int SelectedEventType = -1;
  // Per node (relay × 5 + node) the check-list entry last clicked: 0 none, else bits 6..7 the
  // list (1 RelayReact, 2 RelayHs1, 3 RelayHs2) and bits 0..4 its index. Not saved.
  std::array<int, kRelayCount * kRelayNodes> RelayListSelection{};

  QTreeWidget* RelayTree;
  QGroupBox* GroupBox1;
  QComboBox* ComboBox10;
  QLabel* Label46;
  QComboBox* ComboBox30;
  QGroupBox* RelParam;
  QListWidget *RelayHs1, *RelayHs2, *RelayReact;
  QLabel* Label39;
  QLabel* Label29;
  QComboBox* ComboBox19;
  QLabel* Label30;
  QComboBox* ComboBox20;
  QCheckBox *CheckBox40, *CheckBox41;
  QPushButton* Button2;
  QGroupBox* ReactPanel;
  QLabel* Label22;
  QComboBox* ComboBox13;
  QLabel* Label28;
  QComboBox* ComboBox18;
  QCheckBox *CheckBox38, *CheckBox39;
};

}  // namespace zv
