// Firmware runs against the simulated transmitter in-process, on a fake clock: local and
// remote loading, refused files, lost, late and faulty answers, silence and cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/com_port.h"
#include "loader/firmware_file.h"
#include "loader/firmware_run.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/firmware_files.h"
#include "support/recording_feedback.h"
#include "support/recording_loader_view.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;
using test::HexData;
using test::HexFile;

// `count` blocks of varied data from 0x0400 on; every third block is left empty.
Bytes Firmware(int count) {
  // count + count / 2 slots hold count data slots when every third is skipped. Firmware(20) gives
  // 30 slots, 20 data blocks and 1920 bytes, with the last slot left at 0xFF.
  const int slots = count + count / 2;
  Bytes bytes(size_t(slots) * 64, 0xFF);
  for (int slot = 0, b = 0; b < count; ++slot) {
    // Skipped slots stay all 0xFF. The LF-only test expects Firmware(40) to program exactly 40
    // blocks, so such slots are not sent.
    if (slot % 3 == 2) continue;
    // Every fifth byte has 0xDA added, so escaping is exercised in each block.
    for (int i = 0; i < 64; ++i) bytes[size_t(slot) * 64 + size_t(i)] = uint8_t(b * 7 + i * 3 + (i % 5 == 0 ? 0xDA : 0));
    ++b;
  }
  return bytes;
}

class FirmwareRunTest : public testing::Test {
 protected:
  // SimSettings pass through to the device, which is how RemoteRunTest gets a dial-up modem.
  explicit FirmwareRunTest(sim::SimSettings settings = {}) : device(clock, settings) {
    com.PortPath = "COM3";
    // The fast loader speed; the one-record test expects the port to open at 115200.
    com.LoaderFastBaud = true;
    // Keeps every boot frame, so tests can look at the erase, block and finish frames.
    device.Boot().KeepTrace = true;
  }
  FirmwareRunResult RunFile(const std::string& name, const std::string& bytes,
                            FirmwareRunSettings settings = {}) {
    // Path always comes from the temporary file, overriding whatever the caller put in settings.
    settings.Path = dir.Write(name, bytes);
    return run.Run(settings);
  }
  // The simulator's program memory over the range of `bytes` placed at 0x0400.
  Bytes Programmed(size_t size) {
    const auto& p = device.Boot().Program();
    // There is no bounds check; the sizes used stay inside the program memory.
    return Bytes(p.begin() + 0x0400, p.begin() + 0x0400 + long(size));
  }

  // Members are built in declaration order, and each takes references to those above it, so this
  // order must be kept.
  test::FakeClock clock;
  sim::SimDevice device;
  sim::SimPort port{device, clock};
  test::RecordingFeedback feedback;
  ComPort com{port, feedback, clock};
  test::RecordingLoaderView view;
  FirmwareRun run{com, view};
  test::TempDir dir;
};

TEST_F(FirmwareRunTest, OneRecordWithBytesThatNeedEscapingIsProgrammed) {
  Bytes record{0xDA, 0x52};
  // Sixteen bytes: 0xDA, 0x52, then 2 to 15.
  for (int i = 2; i < 16; ++i) record.push_back(uint8_t(i));
  EXPECT_EQ(RunFile("fw.hex", HexFile({HexData(0x0400, record)})), FirmwareRunResult::Programmed);
  EXPECT_EQ(Programmed(record.size()), record);
  EXPECT_EQ(port.OpenedBaud, 115200u);
  // A 16-byte record is one block, so the bar's maximum and its final value are both 1.
  EXPECT_EQ(view.ProgressMax, 1);
  EXPECT_EQ(view.Progress, 1);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text, "Устройство запрограммированно");
  // Success carries an empty caption, while refusals and failures carry "Ошибка" or "Внимание".
  EXPECT_EQ(feedback.Messages[0].Caption, "");
  EXPECT_FALSE(port.IsOpen());
  // One erase and one finish: nothing was repeated.
  EXPECT_EQ(device.Boot().Erases, 1);
  EXPECT_EQ(device.Boot().Finishes, 1);
  // Erase, one block, finish; the block's data start escaped.
  ASSERT_EQ(device.Boot().Trace.size(), 3u);
  const Bytes& block = device.Boot().Trace[1];
  const Bytes head{0xDA, 0x43, 0x21, 0x00, 0x04, 0x00, 0x52, 0x88, 0x52, 0x00, 0x02};
  EXPECT_EQ(Bytes(block.begin(), block.begin() + long(head.size())), head);
  // The step line is cleared with an empty step once the run ends.
  EXPECT_EQ(view.Steps, (std::vector<std::string>{"Стираем память", "Программируем", ""}));
}

TEST_F(FirmwareRunTest, BadFilesAreRefusedBeforeAnyErase) {
  const std::string good = HexFile({HexData(0x0400, {1, 2, 3})});
  std::string badSum = HexData(0x0400, {1, 2, 3});
  // The record's last character is switched between '0' and '1', and the file must then be refused
  // with the format message.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // The header is four bytes. A single byte 255 serves as the end record in these files.
  const std::string header("Hwr\x01", 4), end(1, char(255));
  const auto packed = test::Compress(test::FirmwarePayload(good));
  std::string longN = test::FirmwarePayload(good);
  // Byte 2 of the inflated text is raised by 10. Compressed, it still inflates cleanly, but it is
  // refused as a format error.
  longN[2] = char(longN[2] + 10);
  const struct {
    const char* Name;
    std::string File, Bytes;
    const char* Text;
    const char* Caption;
  } cases[] = {
      {"OnlyBelowTheRange", "a.hex", HexFile({HexData(0x0100, {1, 2, 3})}), kAddressRefused, "Ошибка"},
      {"BadChecksum", "b.hex", HexFile({badSum}), kFormatRefused, "Внимание"},
      {"WrongMagic", "c.hwr", std::string("Hwx\x01", 4) + test::Record(1, packed) + end, kFormatRefused, "Внимание"},
      {"RecordLongerThanTheRest", "d.hwr", header + test::Record(1, packed).substr(0, 8), kFormatRefused, "Внимание"},
      {"PayloadNotZlib", "e.hwr", header + test::Record(1, {1, 2, 3, 4}) + end, kInflateRefused, "Внимание"},
      {"TenMegabytesOfZeros", "f.hwr", header + test::Record(1, test::Compress(std::string(10'000'000, '\0'))) + end, kInflateRefused, "Внимание"},
      {"LengthPastTheInflatedText", "g.hwr", header + test::Record(1, test::Compress(longN)) + end, kFormatRefused, "Внимание"},
      {"EndRecordFirst", "h.hwr", header + end, kFormatRefused, "Внимание"},
  };
  // Messages are cleared per case, so each file must give exactly one message.
  for (const auto& c : cases) {
    feedback.Messages.clear();
    EXPECT_EQ(RunFile(c.File, c.Bytes), FirmwareRunResult::FileRefused) << c.Name;
    ASSERT_EQ(feedback.Messages.size(), 1u) << c.Name;
    EXPECT_EQ(feedback.Messages[0].Text, c.Text) << c.Name;
    EXPECT_EQ(feedback.Messages[0].Caption, c.Caption) << c.Name;
  }
  // Over all eight files the port was never opened and nothing was erased.
  EXPECT_EQ(port.Opens, 0);
  EXPECT_EQ(device.Boot().Erases, 0);

  feedback.Messages.clear();
  FirmwareRunSettings missing;
  missing.Path = dir.File("none.hwr");
  // A missing file is refused too, with the text of the open failure.
  EXPECT_EQ(run.Run(missing), FirmwareRunResult::FileRefused);
  EXPECT_EQ(feedback.LastText(), "Cannot open file " + missing.Path);
}

TEST_F(FirmwareRunTest, LfOnlyHexAndAContainerProgramLikeTheCrLfHex) {
  const Bytes firmware = Firmware(40);
  const std::string hex = test::HexOf(0x0400, firmware);
  std::string lfOnly = hex;
  // Dropping every '\r' gives the same records with LF-only line ends.
  lfOnly.erase(std::remove(lfOnly.begin(), lfOnly.end(), '\r'), lfOnly.end());
  // "lf.HEX" also shows that the extension is taken without regard to case.
  for (const auto& [name, bytes] : {std::pair{"fw.hex", hex}, std::pair{"lf.HEX", lfOnly},
                                    std::pair{"fw.hwr", test::Container(hex)}}) {
    // A fresh device per file, so each run starts with empty program memory and zero counters. The
    // clock, feedback and view are shared.
    sim::SimDevice fresh(clock);
    sim::SimPort freshPort(fresh, clock);
    ComPort freshCom(freshPort, feedback, clock);
    FirmwareRun freshRun(freshCom, view);
    FirmwareRunSettings settings;
    settings.Path = dir.Write(name, bytes);
    EXPECT_EQ(freshRun.Run(settings), FirmwareRunResult::Programmed) << name;
    EXPECT_EQ(Bytes(fresh.Boot().Program().begin() + 0x0400,
                    fresh.Boot().Program().begin() + 0x0400 + long(firmware.size())),
              firmware)
        << name;
    EXPECT_EQ(fresh.Boot().Blocks, 40) << name;
  }
}

TEST_F(FirmwareRunTest, TenLostEraseAnswersMeanNoLinkNineDoNot) {
  const std::string hex = HexFile({HexData(0x0400, {1, 2, 3})});
  // Ten lost erase answers mean ten erases, each waited for at least 300 ms. So at least 3000 ms
  // go by before NoLink.
  device.Boot().Faults.LoseAnswers = 10;
  const uint64_t started = clock.NowMs();
  EXPECT_EQ(RunFile("fw.hex", hex), FirmwareRunResult::NoLink);
  EXPECT_EQ(feedback.LastText(), "Нет связи.");
  EXPECT_EQ(feedback.Messages.back().Caption, "Ошибка");
  EXPECT_EQ(device.Boot().Erases, 10);
  EXPECT_EQ(device.Boot().Blocks, 0);
  EXPECT_GE(clock.NowMs() - started, 10u * 300);
  EXPECT_FALSE(port.IsOpen());

  feedback.Messages.clear();
  // With nine lost, the tenth erase is answered. The device's counter is cumulative: 10 + 10 = 20.
  device.Boot().Faults.LoseAnswers = 9;
  EXPECT_EQ(RunFile("fw.hex", hex), FirmwareRunResult::Programmed);
  EXPECT_EQ(device.Boot().Erases, 20);
  EXPECT_EQ(feedback.LastText(), kProgrammed);
}

TEST_F(FirmwareRunTest, LostLateAndFaultyAcknowledgementsStillGiveTheRightMemory) {
  const Bytes firmware = Firmware(60);
  // Each case runs on its own device. Faulty is a lower bound on the answers the view counts as
  // faulty, 0 where the faults need not reach it.
  const struct {
    const char* Name;
    sim::BootFaults Faults;
    int Faulty;  // at least
  } cases[] = {
      {"Lost", [] { sim::BootFaults f; f.LoseAnswers = 7; return f; }(), 0},
      {"Late", [] { sim::BootFaults f; f.LateAcks = 6; f.LateAckMs = 150; return f; }(), 0},
      {"VeryLate", [] { sim::BootFaults f; f.LateAcks = 3; f.LateAckMs = 1500; return f; }(), 0},
      {"CorruptCrc", [] { sim::BootFaults f; f.CorruptAnswers = 4; return f; }(), 4},
      {"AnotherBlocksAddress", [] { sim::BootFaults f; f.WrongAddressAcks = 4; return f; }(), 4},
      {"Misaligned", [] { sim::BootFaults f; f.MisalignedAcks = 4; return f; }(), 4},
      {"Noise", [] { sim::BootFaults f; f.NoisyAnswers = 5; return f; }(), 0},
  };
  for (const auto& c : cases) {
    sim::SimDevice fresh(clock);
    sim::SimPort freshPort(fresh, clock);
    ComPort freshCom(freshPort, feedback, clock);
    test::RecordingLoaderView freshView;
    FirmwareRun freshRun(freshCom, freshView);
    // The faults start once the erase has been answered.
    freshView.OnProgressMax = [&] { fresh.Boot().Faults = c.Faults; };
    feedback.Messages.clear();
    FirmwareRunSettings settings;
    settings.Path = dir.Write("fw.hex", test::HexOf(0x0400, firmware));
    EXPECT_EQ(freshRun.Run(settings), FirmwareRunResult::Programmed) << c.Name;
    EXPECT_EQ(feedback.LastText(), kProgrammed) << c.Name;
    EXPECT_EQ(Bytes(fresh.Boot().Program().begin() + 0x0400,
                    fresh.Boot().Program().begin() + 0x0400 + long(firmware.size())),
              firmware)
        << c.Name;
    EXPECT_GE(freshView.Faulty, c.Faulty) << c.Name;
    // Firmware(60) spans 90 slots but only 60 blocks. Each block must be counted once, however
    // often it was resent.
    EXPECT_EQ(freshView.Progress, 60) << c.Name;
  }
}

TEST_F(FirmwareRunTest, SilenceAfterSomeBlocksIsALostLinkAfterThirtySeconds) {
  // The device stops answering after five blocks, so progress ends at 5.
  device.Boot().Faults.SilentAfterBlocks = 5;
  uint64_t lastProgressAt = 0;
  view.OnProgress = [&](int) { lastProgressAt = clock.NowMs(); };
  EXPECT_EQ(RunFile("fw.hex", test::HexOf(0x0400, Firmware(20))), FirmwareRunResult::LinkLost);
  EXPECT_EQ(feedback.LastText(), "Потеря связи.");
  EXPECT_EQ(feedback.Messages.back().Caption, "Ошибка");
  EXPECT_EQ(view.Progress, 5);
  // The loop gives up 30 s after the last answer, within one block's wait.
  EXPECT_GE(clock.NowMs() - lastProgressAt, 30000u);
  EXPECT_LE(clock.NowMs() - lastProgressAt, 30200u);
  EXPECT_GE(view.Elapsed, 30);
  EXPECT_FALSE(port.IsOpen());
  // The step line is cleared on failure too.
  EXPECT_EQ(view.Steps.back(), "");
}

TEST_F(FirmwareRunTest, AMissingAnswerToFinishIsALostLinkWithoutAModemHangUp) {
  // The finish is never answered, and it is sent six times in all before the run gives up.
  device.Boot().Faults.NoFinishAnswer = true;
  EXPECT_EQ(RunFile("fw.hex", HexFile({HexData(0x0400, {1})})), FirmwareRunResult::LinkLost);
  EXPECT_EQ(feedback.Texts(), std::vector<std::string>{"Потеря связи."});
  EXPECT_EQ(device.Boot().Finishes, 6);
  // A local run gives the modem no commands, so no hang-up step is shown.
  EXPECT_TRUE(device.Modem().Commands().empty());
  EXPECT_EQ(std::count(view.Steps.begin(), view.Steps.end(), "Завершаем соединение"), 0);
}

TEST_F(FirmwareRunTest, CancelAfterTheEraseWarnsThatTheDeviceNeedsProgrammingAgain) {
  view.OnProgress = [&](int done) {
    // Cancel is called from inside the progress callback after the third block.
    if (done == 3) run.Cancel();
  };
  EXPECT_EQ(RunFile("fw.hex", test::HexOf(0x0400, Firmware(20))), FirmwareRunResult::Cancelled);
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Caption, "Внимание");
  EXPECT_NE(feedback.Messages[0].Text.find("заново"), std::string::npos);
  // One block may still be in flight when the cancel is seen, hence at most 4. No finish is sent
  // after a cancel.
  EXPECT_LE(device.Boot().Blocks, 4);
  EXPECT_EQ(device.Boot().Finishes, 0);
  EXPECT_FALSE(port.IsOpen());
}

// --- Remote loading through the simulated modem ---

sim::SimSettings DialUp(sim::ModemSettings modem) {
  sim::SimSettings s;
  // Settings for a simulator whose link goes through a dial-up modem set up by `modem`.
  s.DialUpModem = true;
  s.Modem = std::move(modem);
  return s;
}

class RemoteRunTest : public FirmwareRunTest {
 protected:
  explicit RemoteRunTest(sim::ModemSettings modem = {}) : FirmwareRunTest(DialUp(std::move(modem))) {}
  // A remote run to 89001234567 with Firmware(blocks), twenty blocks by default. An empty PIN
  // means none is given.
  FirmwareRunResult RunRemote(const std::string& pin = "", int blocks = 20) {
    FirmwareRunSettings settings;
    settings.Remote = true;
    settings.Pin = pin;
    settings.Phone = "89001234567";
    return RunFile("fw.hex", test::HexOf(0x0400, Firmware(blocks)), settings);
  }
};

TEST_F(RemoteRunTest, ACarrierDroppedAfterTenBlocksIsDialledAgainAndTheRunSucceeds) {
  // The carrier drops after ten blocks. The second call the modem counts is the redial that
  // finishes the run.
  device.Faults.DropCarrierAfterBlocks = 10;
  EXPECT_EQ(RunRemote(), FirmwareRunResult::Programmed);
  EXPECT_EQ(feedback.Texts(), std::vector<std::string>{kProgrammed});
  EXPECT_EQ(device.Modem().Calls, 2);
  const Bytes firmware = Firmware(20);
  EXPECT_EQ(Programmed(firmware.size()), firmware);
  ASSERT_FALSE(device.Modem().Commands().empty());
  // The last modem command is the hang-up, after which the modem is no longer connected.
  EXPECT_EQ(device.Modem().Commands().back(), "ath");
  EXPECT_FALSE(device.Modem().Connected());
  // "Инициализация Sim" is the first step of a remote run.
  EXPECT_EQ(view.Steps.front(), "Инициализация Sim");
  EXPECT_NE(std::find(view.Steps.begin(), view.Steps.end(), "Завершаем соединение"), view.Steps.end());
}

// The parts of one remote run over a dial-up modem, for the tables of modem behaviour.
struct DialUpRig {
  // The fixture's members as a plain struct, so the table tests can build one per case. The
  // declaration order matters here as in FirmwareRunTest.
  explicit DialUpRig(sim::ModemSettings modem) : device(clock, DialUp(std::move(modem))) {}
  FirmwareRunResult Run(const std::string& pin = "") {
    FirmwareRunSettings settings;
    // A three-byte file at 0x0400 is one block, enough to reach the programmed state.
    settings.Path = dir.Write("fw.hex", HexFile({HexData(0x0400, {1, 2, 3})}));
    settings.Remote = true;
    settings.Pin = pin;
    settings.Phone = "123";
    return run.Run(settings);
  }

  test::FakeClock clock;
  sim::SimDevice device;
  sim::SimPort port{device, clock};
  test::RecordingFeedback feedback;
  ComPort com{port, feedback, clock};
  test::RecordingLoaderView view;
  FirmwareRun run{com, view};
  test::TempDir dir;
};

struct DialCase {
  const char* Name;
  sim::ModemSettings Modem;
  std::string Pin;
  FirmwareRunResult Result;
  const char* Message;
};

TEST(RemoteOutcomes, EachModemAnswerHasItsMessage) {
  // A generic lambda: default ModemSettings with one change applied by the given callable.
  auto modem = [](auto change) {
    sim::ModemSettings m;
    change(m);
    return m;
  };
  // A silent dial gives the same message as no carrier. A locked SIM with no PIN given gives the
  // wrong-PIN message. A connect after 5 s succeeds, while one after 31 s fails.
  const DialCase cases[] = {
      {"Busy", modem([](auto& m) { m.Dial = sim::DialOutcome::Busy; }), "", FirmwareRunResult::ModemFailed, "Номер занят"},
      {"NoCarrier", modem([](auto& m) { m.Dial = sim::DialOutcome::NoCarrier; }), "", FirmwareRunResult::ModemFailed, "Абонент не в зоне действия"},
      {"NoAnswerToTheDial", modem([](auto& m) { m.Dial = sim::DialOutcome::Silent; }), "", FirmwareRunResult::ModemFailed, "Абонент не в зоне действия"},
      {"DialError", modem([](auto& m) { m.Dial = sim::DialOutcome::Error; }), "", FirmwareRunResult::ModemFailed, "Ошибка инициализации звонка"},
      {"RightPin", modem([](auto& m) { m.SimPin = "4321"; }), "4321", FirmwareRunResult::Programmed, kProgrammed},
      {"WrongPin", modem([](auto& m) { m.SimPin = "4321"; }), "1111", FirmwareRunResult::ModemFailed, "Pin код неверен"},
      {"NoPinGiven", modem([](auto& m) { m.SimPin = "4321"; }), "", FirmwareRunResult::ModemFailed, "Pin код неверен"},
      {"SimPuk", modem([](auto& m) { m.SimBlocked = true; }), "4321", FirmwareRunResult::ModemFailed, "Sim карта заблокирована - нужен PUK код."},
      {"ConnectAfterWind", modem([](auto& m) { m.ConnectMs = 5000; }), "", FirmwareRunResult::Programmed, kProgrammed},
      {"ConnectTooLate", modem([](auto& m) { m.ConnectMs = 31000; }), "", FirmwareRunResult::ModemFailed, "Неудаётся установить соединение"},
  };
  for (const auto& c : cases) {
    DialUpRig rig(c.Modem);
    const auto& feedback = rig.feedback;
    auto& device = rig.device;
    EXPECT_EQ(rig.Run(c.Pin), c.Result) << c.Name;
    ASSERT_FALSE(feedback.Messages.empty()) << c.Name;
    EXPECT_EQ(feedback.Messages.front().Text, c.Message) << c.Name;
    // One message each: failures are not followed by further texts.
    EXPECT_EQ(feedback.Messages.size(), 1u) << c.Name;
    EXPECT_FALSE(rig.port.IsOpen()) << c.Name;
    EXPECT_FALSE(device.Modem().Connected()) << c.Name;
    if (c.Pin.empty()) {
      for (const auto& command : device.Modem().Commands())
        EXPECT_NE(command.rfind("at+cpin=", 0), 0u) << c.Name << ": an empty PIN was sent";
    }
  }
}

TEST(RemoteOutcomes, ASimThatBlocksAfterWrongPinsWantsItsPuk) {
  sim::ModemSettings modem;
  modem.SimPin = "4321";
  // One rig is used for all runs, so the modem's count of wrong PINs carries over. After three
  // wrong PINs, even the right one meets a blocked SIM.
  modem.PinTries = 3;
  DialUpRig rig(modem);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.Run("1111"), FirmwareRunResult::ModemFailed);
    EXPECT_EQ(rig.feedback.LastText(), "Pin код неверен");
  }
  EXPECT_EQ(rig.Run("4321"), FirmwareRunResult::ModemFailed);
  EXPECT_EQ(rig.feedback.LastText(), "Sim карта заблокирована - нужен PUK код.");
}

TEST_F(RemoteRunTest, ANumberOrPinThatWouldChangeTheCommandIsNeverSent) {
  FirmwareRunSettings settings;
  settings.Remote = true;
  // A number containing ';' and '+cpin' is refused before dialling, so no command containing "atd"
  // is sent.
  settings.Phone = "123;+cpin=0000";
  settings.Path = dir.Write("fw.hex", HexFile({HexData(0x0400, {1})}));
  EXPECT_EQ(run.Run(settings), FirmwareRunResult::ModemFailed);
  EXPECT_EQ(feedback.Messages.front().Text, "Ошибка инициализации звонка");
  for (const auto& command : device.Modem().Commands()) EXPECT_EQ(command.find("atd"), std::string::npos);

  // A second device with its SIM locked, on the same clock, feedback and view.
  sim::SimDevice locked(clock, DialUp([] { sim::ModemSettings m; m.SimPin = "1234"; return m; }()));
  sim::SimPort lockedPort(locked, clock);
  ComPort lockedCom(lockedPort, feedback, clock);
  FirmwareRun lockedRun(lockedCom, view);
  settings.Phone = "123";
  // A PIN with CR LF and a command after it is refused, so no "cpin=" command is sent at all.
  settings.Pin = "12\r\nath";
  feedback.Messages.clear();
  EXPECT_EQ(lockedRun.Run(settings), FirmwareRunResult::ModemFailed);
  EXPECT_EQ(feedback.Messages.front().Text, "Pin код неверен");
  for (const auto& command : locked.Modem().Commands()) EXPECT_EQ(command.find("cpin="), std::string::npos);
}

TEST(RemoteOutcomes, AHangUpThatTheModemNeverAnswersIsReported) {
  sim::ModemSettings modem;
  // The modem ignores "ath", which is sent three times. The failure to hang up is reported, and
  // the run still counts as programmed, with the success message after it.
  modem.AnswerHangUp = false;
  DialUpRig rig(modem);
  EXPECT_EQ(rig.Run(), FirmwareRunResult::Programmed);
  EXPECT_EQ(rig.feedback.Texts(), (std::vector<std::string>{"Неудаётся завершить соединение", kProgrammed}));
  const auto& commands = rig.device.Modem().Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "ath"), 3);
}

}  // namespace
}  // namespace zv
