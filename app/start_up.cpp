/*
 * Checks the defaults file, then builds the main window and its dialogs, returning null before any
 * window exists when the check fails. The dialogs are created after Form1, since most take its
 * Context() and all get `main` as their last argument. They are handed over with SetDialogs before
 * their signals are wired to the pages.
 */
#include "app/start_up.h"

#include "app/main_window.h"
#include "app/qt_feedback.h"
#include "editor/dest_settings_dialog.h"
#include "editor/event_params_dialog.h"
#include "editor/events_page.h"
#include "editor/extra_form.h"
#include "editor/general_page.h"
#include "editor/key_read_dialog.h"
#include "loader/loader_window.h"
#include "editor/sms_editor_dialog.h"
#include "editor/time_events_dialog.h"
#include "editor/voice_record_dialog.h"
#include "loader/capture_choice_dialog.h"
#include "model/defaults_crc.h"

namespace zv {

AppWindows::~AppWindows() = default;

std::unique_ptr<AppWindows> StartUp(const AppPaths& paths, QtFeedback& feedback,
                                    SerialPort* port, Clock& clock) {
  // CheckDefaultsCrc reports a failure as a non-zero value, and the early return leaves the caller
  // with no window to show.
  if (CheckDefaultsCrc(LocalPath(paths.DefaultsPath), feedback) != 0) return nullptr;

  auto windows = std::make_unique<AppWindows>();
  windows->Form1 = std::make_unique<TForm1>(paths, feedback, port, clock);
  TForm1* main = windows->Form1.get();
  DialogSet d;
  // Each dialog is made with `new` and `main`; only Form1 is held by the returned AppWindows.
  d.Form2 = new TForm2(main->Context(), main);
  d.Form3 = new TForm3(main->Context(), main);
  d.Form4 = new TForm4(main->Context(), main);
  d.Form5 = new TForm5(main->Context(), main);
  d._FileDialog = new T_FileDialog(main);
  d.Form6 = new TForm6(main->Context(), main->Paths().DataDir, main);
  d.Form7 = new TForm7(main->Context(), main);
  d.Form8 = new TForm8(main);
  d.Form9 = new TForm9(main->Context(), main);
  main->SetDialogs(d);  // the pages reach them through the context from now on
  // Changed time events refresh the general page's test boxes, and an edited event redraws its row
  // on the events page.
  QObject::connect(d.Form4, &TForm4::TimeEventsChanged, main->TabSheet1, &GeneralPage::UpdateTestBoxes);
  QObject::connect(d.Form2, &TForm2::EventEdited, main->TabSheet5, &EventsPage::ShowEventRow);
  return windows;
}

}  // namespace zv
