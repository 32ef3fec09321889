/*
 * Lists the messages on the device's voice chip, and each button runs its operation on the device
 * through RunVoiceOperation under a DeviceRunGuard. state_ is shared with the record dialog Form9:
 * whether the chip has been read, whether the message table fits it, the chip's last row, the
 * selected message as a 1-based number with 0 for none, and the busy mark. RefillList rebuilds the
 * rows from VoiceMessageNames and VoiceMessageLengths and ends in UpdateButtons, which enables
 * buttons through VoiceButtonsFor. Adding needs the chip read first, and only the last message can
 * be deleted.
 */
#include "editor/voice_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/device_run.h"
#include "editor/dialog_set.h"
#include "editor/qt_text.h"
#include "editor/voice_record_dialog.h"
#include "link/voice_messages.h"
#include "model/page_texts.h"
#include "model/voice_rules.h"

namespace zv {

VoicePage::VoicePage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet10", "Голос. сообщения", parent) {
  MessageList = Named(new QTreeWidget(this), "MessageList");
  MessageList->setHeaderLabels({U(voice_text::kComment), U(voice_text::kDuration)});
  MessageList->setColumnWidth(0, 125);
  MessageList->setColumnWidth(1, 90);
  MessageList->setRootIsDecorated(false);
  MessageList->setSelectionMode(QAbstractItemView::SingleSelection);
  MessageList->setSelectionBehavior(QAbstractItemView::SelectRows);
  MessageList->setEditTriggers(QAbstractItemView::NoEditTriggers);

  Button19 = Named(new QPushButton(U("Считать"), this), "Button19");
  Button8 = Named(new QPushButton(U("Добавить"), this), "Button8");
  Button15 = Named(new QPushButton(U("Заменить"), this), "Button15");
  Button5 = Named(new QPushButton(U("Проиграть"), this), "Button5");
  Button16 = Named(new QPushButton(U("Удалить"), this), "Button16");
  Button17 = Named(new QPushButton(U("Удалить все"), this), "Button17");

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Button19, Button8, Button15, Button5, Button16, Button17}) {
    b->setMinimumWidth(110);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* page = new QHBoxLayout(this);
  page->addWidget(MessageList);
  page->addLayout(buttons);
  page->addStretch(1);
  // Width between 239 and 335 pixels: the two columns plus room for a scroll bar or a little more.
  MessageList->setMinimumWidth(125 + 90 + 24);
  MessageList->setMaximumWidth(125 + 90 + 120);

  connect(MessageList, &QTreeWidget::itemSelectionChanged, this,
          &VoicePage::MessageListSelectItem);
  connect(Button19, &QPushButton::clicked, this, &VoicePage::Button19Click);
  connect(Button8, &QPushButton::clicked, this, &VoicePage::Button8Click);
  connect(Button15, &QPushButton::clicked, this, &VoicePage::Button15Click);
  connect(Button5, &QPushButton::clicked, this, &VoicePage::Button5Click);
  connect(Button16, &QPushButton::clicked, this, &VoicePage::Button16Click);
  connect(Button17, &QPushButton::clicked, this, &VoicePage::Button17Click);
  // Before any read this shows only the hint row.
  RefillList();
}

void VoicePage::Refresh() {
  EditorPage::Refresh();
  // Forget makes the chip unknown, so the list shows the hint again.
  state_.Forget();
  RefillList();
}

void VoicePage::Shown() { RefillList(); }

void VoicePage::RefillList() {
  // Keeps clear and setCurrentItem from reaching MessageListSelectItem.
  const QSignalBlocker quiet(MessageList);
  MessageList->clear();
  if (!state_.ChipKnown()) {
    state_.Current = 0;
    // Nothing can be selected before the chip has been read.
    auto* hint = new QTreeWidgetItem(MessageList, {U("Нажмите \"Считать\"")});
    // Enabled but not selectable.
    hint->setFlags(Qt::ItemIsEnabled);
    hint->setFirstColumnSpanned(true);
    UpdateButtons();
    return;
  }
  const int count = VoiceCount(Config());
  for (int n = 1; n <= count; ++n) {
    // Message n is row n-1 and entry n-1 of both tables.
    const uint16_t length = Config().VoiceMessageLengths[size_t(n - 1)];
    auto* row = new QTreeWidgetItem(MessageList);
    row->setText(0, FromCp1251(Config().VoiceMessageNames[size_t(n - 1)]));
    // VoiceSeconds of the stored length, two decimals in the current locale, followed by "c".
    row->setText(1, QLocale().toString(VoiceSeconds(length), 'f', 2) + QLatin1Char('c'));
    // When the table does not fit the chip, rows are listed but cannot be selected.
    if (!state_.TableFits) row->setFlags(Qt::ItemIsEnabled);
  }
  // A current number is shown again only when it is in range and selectable; a number past the
  // list is reset to 0.
  if (state_.Current >= 1 && state_.Current <= count && state_.TableFits)
    MessageList->setCurrentItem(MessageList->topLevelItem(state_.Current - 1));
  else if (state_.Current > count)
    state_.Current = 0;
  UpdateButtons();
}

void VoicePage::UpdateButtons() {
  const VoiceButtons b =
      VoiceButtonsFor(state_.ChipKnown(), state_.TableFits, VoiceCount(Config()), state_.Current);
  Button8->setEnabled(b.Add);
  Button15->setEnabled(b.Replace);
  Button5->setEnabled(b.Play);
  Button16->setEnabled(b.Delete);
  Button17->setEnabled(b.DeleteAll);
}

void VoicePage::MessageListSelectItem() {
  const QList<QTreeWidgetItem*> selected = MessageList->selectedItems();
  if (!state_.ChipKnown() || selected.isEmpty()) return;
  // Row index 0 becomes message 1.
  state_.Current = MessageList->indexOfTopLevelItem(selected.front()) + 1;
  UpdateButtons();
}

void VoicePage::Button19Click() {
  // Ignored while recording or playing.
  if (state_.Busy) return;
  int lastRow = -1;
  {
    DeviceRunGuard run(context_.DeviceRuns);
    const int result = RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
      return ReadVoiceInfo(link, Config(), lastRow);
    });
    // 0 is success; on failure the state is kept and the list is still refilled.
    if (result == 0) {
      state_.LastRow = lastRow;
      state_.Current = 0;
      state_.TableFits =
          VoiceTableFits(Config().VoiceMessageLengths, VoiceCount(Config()), lastRow);
    }
  }
  RefillList();
  // Resets the progress the read reported.
  context_.Messages.SetProgress(0);
}

void VoicePage::Button8Click() {
  const int count = VoiceCount(Config());
  // Needs a read chip, a fitting table and a count below kVoiceMessages.
  if (state_.Busy || !state_.ChipKnown() || !state_.TableFits || count >= kVoiceMessages) return;
  if (VoiceChipFull(Config().VoiceMessageLengths, count, state_.LastRow)) {
    context_.Messages.Warning(kVoiceChipFullText);
    return;
  }
  // The new message's number is current before the dialog opens, so the dialog works on it.
  state_.Current = count + 1;
  OpenRecordDialog(U("Сообщение ") + QString::number(count + 1), false);
}

void VoicePage::Button15Click() {
  const int count = VoiceCount(Config());
  if (state_.Busy || state_.Current < 1 || state_.Current > count) return;
  OpenRecordDialog(FromCp1251(Config().VoiceMessageNames[size_t(state_.Current - 1)]), true);
}

void VoicePage::OpenRecordDialog(const QString& name, bool canPlay) {
  state_.Busy = false;
  if (context_.Dialogs && context_.Dialogs->Form9)
    context_.Dialogs->Form9->OpenFor(state_, name, canPlay);
  // Rebuilt after OpenFor returns, picking up what the dialog changed in the configuration and
  // state_.
  RefillList();
}

void VoicePage::Button5Click() {
  // A click while playing stops the playback: the running wait sees the mark cleared.
  if (state_.Busy) {
    state_.Busy = false;
    return;
  }
  if (state_.Current < 1 || state_.Current > VoiceCount(Config())) return;
  // Button5 stays enabled so that it can stop the playback.
  for (QPushButton* b : {Button8, Button15, Button16, Button17, Button19}) b->setEnabled(false);
  Button5->setText(U("Остановить"));
  state_.Busy = true;
  {
    // The page stays usable for the stop click; the busy mark keeps the tabs in place.
    DeviceRunGuard run(context_.DeviceRuns, DeviceRunGuard::KeepPages);
    // 0 when Form9 is absent.
    const uint16_t apc2 = context_.Dialogs && context_.Dialogs->Form9
                              ? context_.Dialogs->Form9->Apc2Extra()
                              : 0;
    VoiceWatch watch;
    // The playback polls this, so a stop click clearing Busy ends it.
    watch.StopRequested = [this] { return !state_.Busy; };
    RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
      return PlayVoiceMessage(link, Config(), state_.Current, apc2, watch);
    });
  }
  // Restored after the run whatever its result.
  state_.Busy = false;
  Button5->setText(U("Проиграть"));
  // Re-enabled here because UpdateButtons does not set it.
  Button19->setEnabled(true);
  UpdateButtons();
}

void VoicePage::Button16Click() {
  const int count = VoiceCount(Config());
  // Only the last message: with 5 messages, number 5 can be deleted and number 3 cannot.
  if (state_.Busy || state_.Current == 0 || state_.Current != count) return;
  DeviceRunGuard run(context_.DeviceRuns);
  const int result = RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
    return DeleteLastVoiceMessage(link, Config());
  });
  // On success the new last message is selected, 4 in that example.
  if (result == 0) state_.Current = count - 1;
  RefillList();
}

void VoicePage::Button17Click() {
  if (state_.Busy || !state_.ChipKnown()) return;
  {
    DeviceRunGuard run(context_.DeviceRuns);
    // The result is not checked; the model's count decides below.
    RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
      return EraseAllVoiceMessages(link, Config(), state_.LastRow);
    });
  }
  // Once the device took the empty table the model is empty too, and so is a chip that was
  // out of step with its table.
  if (VoiceCount(Config()) == 0) {
    state_.Current = 0;
    state_.TableFits = true;
  }
  RefillList();
}

}  // namespace zv
