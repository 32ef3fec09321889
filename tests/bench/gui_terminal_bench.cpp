// The modem terminal under a stream of modem output, with a capture on, in the window program
// (offscreen).
//
// Speed: a 200 KB burst from the simulated modem over a pseudo-terminal paced at 115200 baud.
// Prints the bytes shown and captured against the bytes sent (must be equal), the longest stall
// of the window's event loop while the burst runs (target <= 50 ms), and the time until all of
// it was shown as a ratio to its wire time.
//
// Memory: bursts in-process (as fast as the terminal takes them), memory after each one per MB
// received: with the memo as shipped (bounded, no undo history) it must stay flat once the bound
// is reached; the unbounded memo (no line limit, undo history on) is printed for comparison.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "app/main_window.h"
#include "app/programming_page.h"
#include "app/terminal_log.h"
#include "app/terminal_view.h"
#include "link/com_port.h"
#include "link/com_transmit.h"
#include "sim/pty_server.h"
#include "sim/sim_device.h"
#include "support/gui_session.h"
#include "support/sim_line.h"
#include "support/gui_user.h"

namespace {

using zv::sim::SimModem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "gui_terminal_bench: %s\n", what);
  std::exit(1);
}

// Runs the window's event loop until `done` holds; false after `timeoutMs`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || clock.elapsed() > timeoutMs) loop.quit();
  });
  poll.start(10);
  if (!done()) loop.exec();
  return done();
}

// The longest gap between ticks of a 5 ms timer on the window thread: how long the event loop
// was kept from running.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, since_.restart());
    });
    since_.start();
    timer_.start(5);
  }
  qint64 LongestGapMs() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double HeapInUseMb() { return double(mallinfo2().uordblks) / (1 << 20); }

// What the memo shows of `bytes`: every CR a line break, every LF dropped.
QString Shown(const std::string& bytes) {
  return QString::fromLatin1(zv::TerminalDisplayText(
                                 reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A window with the terminal on, the device passing its modem through, and a capture running.
struct Terminal {
  explicit Terminal(zv::SerialPort* port) {
    if (!session.Start(port)) Fail("the program did not start");
    form = &session.Form();
    form->SetFileChooser(&chooser);
    form->show();
    form->PageControl1->setCurrentWidget(form->TabSheet7);
    capturePath = QDir(form->Log().CaptureFolder()).filePath(QStringLiteral("bench.cap"));
    chooser.Answer = capturePath;
    form->Log().StartCapture();
    if (!form->Log().CaptureOn()) Fail("the capture did not start");
    zv::test::Find<QCheckBox>(form->TabSheet7, "CheckBox48")->click();
    if (!form->Port().TerminalOpen()) Fail("terminal mode did not start");
    QObject::connect(&form->Terminal(), &zv::TerminalView::Received,
                     [this](const QByteArray& bytes) { received += size_t(bytes.size()); });
    form->Log().AtCommandMode();
  }

  // The bytes of the capture between its start mark and its end mark.
  std::string Captured() {
    form->Log().StopCapture();
    QFile file(capturePath);
    if (!file.open(QIODevice::ReadOnly)) Fail("the capture file cannot be read");
    const std::string content = file.readAll().toStdString();
    // After the start mark and the CTS mark of AT-command mode (none on a pseudo-terminal).
    size_t start = content.find("]\n") + 2;
    if (content.compare(start, 9, "\n[Cts On:") == 0) start = content.find("]\n", start) + 2;
    const size_t end = content.rfind("\n[End: ");
    if (start < 2 || end == std::string::npos || end < start) return {};
    return content.substr(start, end - start);
  }

  zv::test::GuiSession session;
  zv::test::ScriptedChooser chooser;
  zv::TForm1* form = nullptr;
  QString capturePath;
  size_t received = 0;
};

void Speed(size_t burstBytes, uint32_t baud) {
  zv::sim::SimDevice device(zv::SystemClock());
  zv::sim::PtyServer server(device);
  server.PaceBaud = baud;
  std::string error;
  if (!server.Open(error)) Fail(error.c_str());
  std::atomic<bool> stop{false};
  std::thread serving([&] { server.Serve(stop); });
  ::setenv("ZV_COM1", server.Path().c_str(), 1);
  {
    Terminal terminal(nullptr);
    auto inAtMode = [&] {
      std::lock_guard<std::mutex> lock(server.DeviceLock());
      return device.AtCommandMode();
    };
    if (!RunUntil(inAtMode, 5000)) Fail("the device did not pass its modem through");

    const std::string burst = SimModem::BurstText(burstBytes);
    StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    {
      std::lock_guard<std::mutex> lock(server.DeviceLock());
      device.ModemBurst(burst.size());
    }
    const double wire = double(burst.size()) * 10.0 / baud;
    RunUntil([&] { return terminal.received >= burst.size(); }, int(wire * 1000 * 4) + 5000);
    const double seconds = double(clock.elapsed()) / 1000.0;
    const qint64 stall = probe.LongestGapMs();

    const bool memoRight = zv::test::Find<QPlainTextEdit>(terminal.form->TabSheet7, "Memo2")->toPlainText() == Shown(burst);
    const std::string captured = terminal.Captured();
    std::printf("speed at %u baud, burst of %zu bytes with a capture on:\n", baud, burst.size());
    std::printf("  shown    %zu of %zu bytes (memo text %s)\n", terminal.received, burst.size(),
                memoRight ? "equals the burst" : "DIFFERS from the burst");
    std::printf("  captured %zu of %zu bytes (%s)\n", captured.size(), burst.size(),
                captured == burst ? "equal to the burst" : "DIFFERENT from the burst");
    std::printf("  longest event-loop stall %lld ms (target <= 50)\n", static_cast<long long>(stall));
    std::printf("  all shown after %.2f s, wire time %.2f s: ratio %.3f\n", seconds, wire,
                seconds / wire);
    zv::test::Find<QCheckBox>(terminal.form->TabSheet7, "CheckBox48")->click();
  }
  stop = true;
  serving.join();
}

void Memory(const char* title, bool asShipped, int rounds, size_t roundBytes) {
  zv::test::SimLine line;
  Terminal terminal(&line.Port);
  zv::ProgrammingPage& page = *terminal.form->TabSheet7;
  auto* memo = zv::test::Find<QPlainTextEdit>(&page, "Memo2");
  if (!asShipped) {
    memo->setMaximumBlockCount(0);
    memo->setUndoRedoEnabled(true);
  }
  auto inAtMode = [&] {
    std::lock_guard<std::mutex> lock(line.Port.DeviceLock());
    return line.Device.AtCommandMode();
  };
  if (!RunUntil(inAtMode, 5000)) Fail("the device did not pass its modem through");

  std::printf("memory, %s:\n", title);
  const double mb = double(roundBytes) / (1 << 20);
  double resident = ResidentMb(), heap = HeapInUseMb();
  for (int round = 1; round <= rounds; ++round) {
    const size_t target = terminal.received + roundBytes;
    {
      std::lock_guard<std::mutex> lock(line.Port.DeviceLock());
      line.Device.ModemBurst(roundBytes);
    }
    if (!RunUntil([&] { return terminal.received >= target; }, 120000)) Fail("the burst stalled");
    QCoreApplication::processEvents();
    const double nowResident = ResidentMb(), nowHeap = HeapInUseMb();
    std::printf("  after %5.2f MB received: memo %5d lines, resident %7.1f MB (%+7.2f MB per MB), "
                "heap in use %7.1f MB (%+7.2f MB per MB)\n",
                double(terminal.received) / (1 << 20), memo->blockCount(), nowResident,
                (nowResident - resident) / mb, nowHeap, (nowHeap - heap) / mb);
    resident = nowResident;
    heap = nowHeap;
  }
  const std::string captured = terminal.Captured();
  std::printf("  captured %zu of %zu bytes\n", captured.size(), terminal.received);
  zv::test::Find<QCheckBox>(&page, "CheckBox48")->click();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Speed(200 * 1024, 115200);
  Memory("memo as shipped (last 5000 lines, no undo history)", true, 6, 512 * 1024);
  Memory("unbounded memo with undo history, for comparison", false, 2, 512 * 1024);
  return 0;
}
