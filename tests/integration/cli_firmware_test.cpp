// zuzavizar-cli firmware as a process against virel-sim on a pseudo-terminal, through the real
// serial port layer: local and remote loading, the simulator's program memory and frame trace
// at its exit, refused files, and --check.
#include <gtest/gtest.h>

#include <optional>

#include "support/cli_fixture.h"
#include "support/firmware_files.h"

namespace zv {
namespace {

using test::ProcessResult;

// The whole stderr of a clean run. The tests that compare Err exactly depend on the trailing
// newline and on nothing else being printed, retries included.
constexpr const char* kProgrammed = "Устройство запрограммированно\n";

std::vector<uint8_t> Firmware(size_t size) {
  std::vector<uint8_t> bytes(size);
  // Each byte starts as i * 7, truncated to a byte. Every ninth byte gets 0xDA added, and every
  // eleventh byte that is not a ninth gets 0x52. For i = 9 that is 63 + 0xDA = 281, stored as 25.
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + (i % 9 == 0 ? 0xDA : 0x52 * (i % 11 == 0)));
  // The first two bytes are forced to 0xDA and 0x52, whatever the formula gave.
  bytes[0] = 0xDA;
  bytes[1] = 0x52;
  return bytes;
}

class CliFirmware : public test::CliFixture {
 protected:
  void StartSim(std::vector<std::string> extra = {}) {
    const std::string simProgram = test::BuiltProgram("virel-sim");
    // Without the built simulator the test is skipped rather than failed.
    if (simProgram.empty()) GTEST_SKIP() << "virel-sim is not built in $ZV_BINARY_DIR";
    link = dir.File("com");
    // The simulator is pointed at files in the fixture's temporary folder. Its program memory and
    // boot trace are read there after it stops.
    std::vector<std::string> args{"--link", link, "--program", dir.File("program.bin"),
                                  "--boot-trace", dir.File("trace.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    // Constructed in the optional so TearDown knows whether there is a process to stop.
    sim.emplace(simProgram, args);
    ASSERT_TRUE(sim->Started());
    // The link path exists only once the simulator has made it, so the CLI must not be started
    // before this wait succeeds.
    ASSERT_TRUE(test::WaitForPath(link)) << "virel-sim made no link at " << link;
  }
  // Stops the simulator; its program memory from 0x0400 on, `size` bytes.
  std::vector<uint8_t> StopAndReadProgram(size_t size) {
    EXPECT_EQ(sim->Stop(), 0);
    const std::string program = test::TempDir::Read(dir.File("program.bin"));
    EXPECT_EQ(program.size(), 0xA000u);
    // A short program file gives an empty vector, so the comparison with the firmware fails
    // instead of reading past the end.
    if (program.size() < 0x0400 + size) return {};
    return {program.begin() + 0x0400, program.begin() + 0x0400 + long(size)};
  }
  void TearDown() override {
    // Also reached after StopAndReadProgram has already stopped the process.
    if (sim) sim->Stop();
  }

  std::string link;
  std::optional<test::BackgroundProcess> sim;
};

TEST_F(CliFirmware, ProgramsTheSimulatorOverAPseudoTerminal) {
  StartSim();
  // 64 * 30 + 17 = 1937 bytes: thirty full 64-byte blocks and one of 17 bytes, 31 blocks in all.
  const auto firmware = Firmware(64 * 30 + 17);
  const std::string hex = dir.Write("fw.hex", test::HexOf(0x0400, firmware));
  // With stderr on a terminal the run draws its progress line.
  const ProcessResult r = Cli({"firmware", hex, "--port", link}, {}, true);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_NE(r.Err.find("100%"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Устройство запрограммированно"), std::string::npos) << r.Err;
  EXPECT_EQ(StopAndReadProgram(firmware.size()), firmware);
  const std::string trace = test::TempDir::Read(dir.File("trace.txt"));
  EXPECT_EQ(trace.rfind("DA 00 80 ", 0), 0u) << trace.substr(0, 80);  // the erase comes first
  // A block frame with the firmware's escaped leading bytes must start one of the trace lines.
  EXPECT_NE(trace.find("\nDA 43 21 00 04 00 52 88 52 00 "), std::string::npos);
  // One trace line per frame: the erase, the 31 blocks and the finish, 33 in all.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1 + 31 + 1);
}

TEST_F(CliFirmware, LateCorruptAndStrayAnswersOverThePseudoTerminal) {
  // The simulator delays the erase, answers late, corrupts, adds noise and misaligns
  // acknowledgements. The run must still succeed with exactly the plain message.
  StartSim({"--erase-ms", "250", "--boot-late", "4", "--boot-late-ms", "150", "--boot-corrupt", "3",
            "--boot-noise", "3", "--boot-misaligned-ack", "2"});
  const auto firmware = Firmware(64 * 12);
  const std::string hex = dir.Write("fw.hex", test::HexOf(0x0400, firmware));
  const ProcessResult r = Cli({"firmware", hex, "--port", link});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, kProgrammed);
  EXPECT_EQ(StopAndReadProgram(firmware.size()), firmware);
}

TEST_F(CliFirmware, ARefusedFileNeverReachesTheDevice) {
  StartSim();
  // The only record lies at 0x0100, below the 0x0400 where the firmware starts, so the file is
  // refused with an address error.
  const std::string bad = dir.Write("low.hex", test::HexFile({test::HexData(0x0100, {1, 2})}));
  ProcessResult r = Cli({"firmware", bad, "--port", link});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "Ошибка: Ошибка адреса\n");
  r = Cli({"firmware", dir.File("missing.hwr"), "--port", link});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "Ошибка: Cannot open file " + dir.File("missing.hwr") + "\n");
  EXPECT_EQ(sim->Stop(), 0);
  // An empty trace shows that neither refused file sent a single frame, not even the erase.
  EXPECT_EQ(test::TempDir::Read(dir.File("trace.txt")), "");
}

TEST_F(CliFirmware, RemoteThroughTheModemWithAPinAndADroppedCarrier) {
  // The carrier drops after ten blocks, so the run has to survive a lost connection.
  StartSim({"--dial-up", "--sim-pin", "2580", "--drop-carrier-after", "10"});
  const auto firmware = Firmware(64 * 20);
  const std::string hwr = dir.Write("fw.hwr", test::Container(test::HexOf(0x0400, firmware)));
  // The PIN reaches the CLI only through ZV_SIM_PIN in its environment; there is no --pin
  // argument.
  const ProcessResult r =
      Cli({"firmware", hwr, "--port", link, "--remote", "--phone", "89001234567"}, {{"ZV_SIM_PIN", "2580"}});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, kProgrammed);
  EXPECT_EQ(StopAndReadProgram(firmware.size()), firmware);
}

TEST_F(CliFirmware, CheckOnlyReadsTheFile) {
  // Three blocks of 64 bytes at 0x0440 end at 0x0440 + 192 - 1 = 0x04FF, the range --check prints.
  std::vector<uint8_t> firmware(64 * 3, 0x11);
  std::string hex = dir.Write("fw.hex", test::HexOf(0x0440, firmware));
  ProcessResult r = Cli({"firmware", hex, "--check"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "3 blocks, 0x0440 … 0x04FF\n");
  r = Cli({"firmware", dir.Write("fw.hwr", test::Container(test::HexOf(0x0440, firmware))), "--check"});
  EXPECT_EQ(r.Out, "3 blocks, 0x0440 … 0x04FF\n");
  // A container with the wrong magic is reported as a warning with exit code 1.
  r = Cli({"firmware", dir.Write("bad.hwr", "Hwx\x01"), "--check"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "Внимание: Формат не поддерживается или файл повреждён\n");
  // Each of these argument sets ends with exit code 2. They are: a run without --port and without
  // --check, --check together with --port, --remote without --phone, and --pin without --remote.
  EXPECT_EQ(Cli({"firmware", hex}).ExitCode, 2);
  EXPECT_EQ(Cli({"firmware", hex, "--check", "--port", "COM1"}).ExitCode, 2);
  EXPECT_EQ(Cli({"firmware", hex, "--port", "COM1", "--remote"}).ExitCode, 2);
  EXPECT_EQ(Cli({"firmware", hex, "--port", "COM1", "--pin", "1234"}).ExitCode, 2);
}

}  // namespace
}  // namespace zv
