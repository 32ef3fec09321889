// The simulated transmitter: its memory map, memory file, key reader, voice chip, GSM modem,
// boot loader and remote dial-up, driven through the link layer where the configurator uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "link/device_protocol.h"
#include "link/voice_chip.h"
#include "loader/boot_protocol.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"
#include "support/temp_dir.h"

namespace zv::sim {
namespace {

using Bytes = std::vector<uint8_t>;

class SimTest : public testing::Test {
 protected:
  // The port is opened before any Link() call, because every transaction goes through it. The
  // check is EXPECT, not ASSERT, so a failed open still lets the test body run and report its own
  // failures.
  SimTest() {
    std::string why;
    EXPECT_EQ(port.Open("COM1", {}, why), PortOpenResult::Ok);
    port.SetTimeouts({100, 1, 100, 1, 1});
  }
  // A fresh DeviceLink is built over the shared port, feedback and clock on every call, so each
  // transaction can take Link() inline.
  DeviceLink Link() { return {port, feedback, clock}; }
  Bytes Received() {
    // The buffer is sized from OutputPending, so one TakeOutput drains everything the device has
    // queued so far.
    Bytes out(device.OutputPending());
    device.TakeOutput(out.data(), out.size());
    return out;
  }
  void Send(const std::string& text) { device.Receive(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
  std::string ReceivedText() {
    const Bytes b = Received();
    return {b.begin(), b.end()};
  }

  // Declaration order matters: members are built top to bottom, so the clock must precede the
  // device that takes it, and the device must precede the port that takes both.
  test::FakeClock clock;
  test::RecordingFeedback feedback;
  SimDevice device{clock};
  SimPort port{device, clock};
  // One answer buffer is shared by every transaction in a test, and each transaction overwrites
  // it, so read what you need before the next call.
  Answer answer;
};

TEST_F(SimTest, AddressTableMeetsTheImageRules) {
  ASSERT_EQ(DeviceTransaction(Link(), kCmdAddressTable, 0, nullptr, answer, kTries, kPauseMs,
                              kAnswerTableAddress, 2), kDeviceOk);
  // The table address comes back big-endian in answer bytes 4 and 5, so 0x12, 0x34 gives 0x1234.
  const uint16_t table = uint16_t(answer[4] << 8 | answer[5]);
  ASSERT_EQ(ReadEeprom(Link(), table, 86, answer), kDeviceOk);
  // Table entries are little-endian 16-bit values starting at answer byte 5. Entry 1 is bytes 5
  // and 6, and entry 23 is bytes 49 and 50. The 86 bytes read hold 43 entries.
  auto entry = [&](int n) { return uint16_t(answer[5 + 2 * (n - 1)] | answer[6 + 2 * (n - 1)] << 8); };
  // The segment starts at entry 23 and spans 4000 bytes. The table itself and every fixed area
  // must lie inside it, while the 4-byte block at entry 1 must lie wholly outside it.
  const uint16_t segment = entry(23), segmentEnd = uint16_t(segment + 4000);
  EXPECT_EQ(segment % 1024, 0);
  EXPECT_TRUE(table >= segment && table + 86 <= segmentEnd);
  EXPECT_TRUE(entry(1) + 4 <= segment || entry(1) >= segmentEnd) << "device information outside";
  for (const FixedArea& area : FixedAreas()) {
    EXPECT_EQ(entry(area.Entry), area.Address);
    EXPECT_GE(area.Address, entry(2)) << area.Entry;
    EXPECT_LE(area.Address + area.Size, segmentEnd) << area.Entry;
  }
  // These entries must fall in the range from entry 2 up to, but not including, entry 41.
  for (int placed : {17, 18, 27, 32, 33, 34, 40}) {
    EXPECT_GE(entry(placed), entry(2)) << placed;
    EXPECT_LT(entry(placed), entry(41)) << placed;
  }
  EXPECT_LE(entry(41), segmentEnd);
  EXPECT_EQ(entry(37), segmentEnd);
  // Fixed areas do not overlap one another.
  auto areas = FixedAreas();
  // Once the areas are sorted by address, checking each neighbouring pair is enough to rule out
  // any overlap.
  std::sort(areas.begin(), areas.end(), [](auto& a, auto& b) { return a.Address < b.Address; });
  for (size_t i = 1; i < areas.size(); ++i)
    EXPECT_LE(areas[i - 1].Address + areas[i - 1].Size, areas[i].Address);
}

TEST_F(SimTest, DeviceInformationIsSettableAndReadOnlyOnTheWire) {
  // SetDeviceInfo writes the bytes directly, bypassing the wire. The read-back finds them at
  // answer bytes 5 to 8, and a wire write to the same place is refused even after access is taken.
  device.SetDeviceInfo({0x33, 12, 7, 1});
  ASSERT_EQ(ReadEeprom(Link(), device.Entry(1), 4, answer), kDeviceOk);
  EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 9), (Bytes{0x33, 12, 7, 1}));
  ASSERT_TRUE(TakeAccess(Link(), ""));
  const uint8_t info[4] = {0x30, 20, 0, 0};
  EXPECT_EQ(WriteEeprom(Link(), device.Entry(1), info, 4), kDeviceError);
}

TEST_F(SimTest, WholeMemoryIsReadableAndWritableInChunks) {
  ASSERT_TRUE(TakeAccess(Link(), ""));
  Bytes pattern(200);
  // The pattern i*7+3 gives neighbouring bytes different values, so a shifted or repeated chunk
  // shows up as a mismatch.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + 3);
  // 0xFF38 plus 200 is exactly 0x10000, so the last run ends at the very top of the 16-bit address
  // space.
  for (uint16_t address : {uint16_t(0x0000), uint16_t(0x0800), uint16_t(0xFF38)}) {
    for (size_t at = 0; at < pattern.size(); at += kWriteChunk)
      ASSERT_EQ(WriteEeprom(Link(), uint16_t(address + at), pattern.data() + at, kWriteChunk), kDeviceOk);
    // The whole 200 bytes are read back in one request, and the data begins at answer byte 5.
    ASSERT_EQ(ReadEeprom(Link(), address, 200, answer), kDeviceOk);
    EXPECT_EQ(Bytes(answer.begin() + 5, answer.begin() + 205), pattern) << address;
  }
}

TEST_F(SimTest, MemoryFileKeepsTheMemoryBetweenRuns) {
  test::TempDir dir;
  const std::string file = dir.File("device.mem");
  device.Memory()[0x0900] = 0x5A;
  std::string error;
  ASSERT_TRUE(device.SaveMemory(file, error)) << error;
  // A fresh device stands in for the next run, so the byte at 0x0900 can only come from the file.
  SimDevice next(clock);
  ASSERT_TRUE(next.LoadMemory(file, error)) << error;
  EXPECT_EQ(next.Memory()[0x0900], 0x5A);

  dir.Write("short.mem", "abc");
  // A 3-byte file is rejected. The error names its size, and the memory already loaded stays as it
  // was.
  EXPECT_FALSE(next.LoadMemory(dir.File("short.mem"), error));
  EXPECT_NE(error.find("3 bytes"), std::string::npos) << error;
  EXPECT_EQ(next.Memory()[0x0900], 0x5A);  // a bad file loses nothing
}

TEST_F(SimTest, MemoryFileSaveNeverWritesThroughALeftoverTemporary) {
  // Whatever lies at the temporary name (here a link planted to another file) is replaced, not
  // written through, and the saved file is readable by its owner only.
  test::TempDir dir;
  const std::string file = dir.File("device.mem"), other = dir.Write("other", "keep");
  std::filesystem::create_symlink(other, file + ".tmp");
  std::string error;
  ASSERT_TRUE(device.SaveMemory(file, error)) << error;
  EXPECT_EQ(test::TempDir::Read(other), "keep");
  // symlink_status does not follow links, so this proves the saved name is a real file and not the
  // planted link.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
  EXPECT_EQ(std::filesystem::file_size(file), device.Memory().size());
  // Masking with perms::all drops the special bits, so only the plain mode, owner read and write,
  // is compared.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SimTest, ReadKeyAnswersSixBytesOnlyWhileAKeyIsPresented) {
  // With no key presented, the read fails and puts nothing in the feedback messages.
  EXPECT_EQ(DeviceTransaction(Link(), kCmdReadKey, 0, nullptr, answer, kTries, kPauseMs,
                              kAnswerData, 6), kDeviceError);
  EXPECT_TRUE(feedback.Messages.empty());  // no key yet: the silent error
  device.PresentKey({1, 2, 3, 4, 5, 6});
  ASSERT_EQ(DeviceTransaction(Link(), kCmdReadKey, 0, nullptr, answer, kTries, kPauseMs,
                              kAnswerData, 6), kDeviceOk);
  EXPECT_EQ(answer[1], 7);
  // The six key bytes come back at answer bytes 4 to 9, in the order they were presented.
  EXPECT_EQ(Bytes(answer.begin() + 4, answer.begin() + 10), (Bytes{1, 2, 3, 4, 5, 6}));
}

class VoiceTest : public SimTest {
 protected:
  // One VoiceControl operation; returns the answer's three data bytes.
  Bytes Voice(Bytes data) {
    EXPECT_EQ(DeviceTransaction(Link(), kCmdVoiceControl, data.size(), data.data(), answer,
                                kVoiceTries, kVoicePauseMs, kAnswerData, 0), kDeviceOk);
    return {answer[4], answer[5], answer[6]};
  }
  Bytes Status() { return Voice({0x03, 0x05, 0x00, 0x00}); }
  // The row is split across the two status bytes: its low three bits sit in the top of byte 0, and
  // the rest sit in byte 1. For example, 0xA0, 0x03 gives 5 | 24 = 29.
  static int Row(const Bytes& status) { return status[0] >> 5 | status[1] << 3; }
  static Bytes Range(uint8_t first, uint8_t op, int s, int e) {
    // Start and end rows are little-endian at bytes 3 to 6. For example, 16 and 1215 become 0x10,
    // 0x00, 0xBF, 0x04.
    return {first, op, 0x00, uint8_t(s), uint8_t(s >> 8), uint8_t(e), uint8_t(e >> 8), 0x00};
  }
};

TEST_F(VoiceTest, DeviceIdGivesTheChipSize) {
  device.Voice().DeviceId = 0xE3;
  // The device id is echoed in the third data byte, and the chip's last row is derived from it.
  EXPECT_EQ(Voice({0x03, 0x09, 0x00, 0x00})[2], 0xE3);
  EXPECT_EQ(device.Voice().LastRow(), 1935);
  EXPECT_EQ(zv::VoiceLastRow(0xB5), 335);
  EXPECT_EQ(zv::VoiceLastRow(0x12), 255);
}

TEST_F(VoiceTest, RecordingAdvancesRowsWithTimeUntilStopped) {
  EXPECT_EQ(Status()[0] & 0x04, 0);
  Voice({0x02, 0x01, 0x00});
  EXPECT_EQ(Status()[0] & 0x05, 0x04);  // powered, no command error
  Voice(Range(0x07, 0x81, 16, 1215));
  // After 10*125 ms, the window 26 to 35 requires the row to have moved at least 10 and fewer than
  // 20 rows past 16.
  clock.Advance(10 * 125);
  const int row = Row(Status());
  EXPECT_GE(row, 16 + 10);
  EXPECT_LT(row, 16 + 20);
  Voice({0x02, 0x02, 0x00});  // stop
  const Bytes stopped = Status();
  EXPECT_EQ(stopped[0] & 0x10, 0x10);
  clock.Advance(1000);
  // After a stop, the row must stay put even as time passes. Bit 0x10 stays set until the
  // clear-interrupt operation.
  EXPECT_EQ(Row(Status()), Row(stopped));  // no longer advancing
  Voice({0x02, 0x04, 0x00});  // clear interrupt
  EXPECT_EQ(Status()[0] & 0x10, 0);
  EXPECT_EQ(device.Voice().Recordings, 1);
}

TEST_F(VoiceTest, PlaybackFinishesAtItsEndRowAtTheChosenSpeed) {
  // With RowMs set to 10, playing rows 16 to 35 takes 19 rows, or 190 ms. Advancing 195 ms leaves
  // 5 ms of slack for the end to be reached.
  device.Voice().RowMs = 10;
  Voice({0x02, 0x01, 0x00});
  Voice({0x03, 0x65, 0x80, 0x04});
  // Bytes 0x80 and 0x04 are stored little-endian, giving 0x0480.
  EXPECT_EQ(device.Voice().Apc2, 0x0480);
  Voice(Range(0xC7, 0x80, 16, 35));
  clock.Advance(10 * 19 + 5);
  const Bytes done = Status();
  EXPECT_EQ(Row(done), 35);
  EXPECT_EQ(done[0] & 0x10, 0x10);
  EXPECT_EQ(device.Voice().Playbacks, 1);
}

TEST_F(VoiceTest, CommandErrorsOnDemandAndWithoutPower) {
  Voice(Range(0xC7, 0x80, 16, 35));  // not powered up
  EXPECT_EQ(Status()[0] & 0x01, 0x01);
  Voice({0x02, 0x03, 0x00});  // reset clears it
  EXPECT_EQ(Status()[0] & 0x01, 0x00);
  // CommandErrors makes the next command fail: power-up sets bit 0x01 and leaves power bit 0x04
  // clear. After a reset, the retried power-up succeeds.
  device.Voice().CommandErrors = 1;
  Voice({0x02, 0x01, 0x00});
  EXPECT_EQ(Status()[0] & 0x05, 0x01);  // failed power-up
  Voice({0x02, 0x03, 0x00});
  Voice({0x02, 0x01, 0x00});
  EXPECT_EQ(Status()[0] & 0x05, 0x04);
}

TEST_F(VoiceTest, GlobalEraseFinishesAndVoiceDataStoresTheLengths) {
  Voice({0x02, 0x01, 0x00});
  Voice({0x02, 0x43, 0x00});
  // 5000 ms is enough for the global erase to finish, and finishing raises interrupt bit 0x10.
  clock.Advance(5000);
  EXPECT_EQ(Status()[0] & 0x10, 0x10);
  EXPECT_EQ(device.Voice().GlobalErases, 1);

  Bytes lengths{0x20};
  // The lengths follow the leading 0x20 as sixteen little-endian 16-bit values, 1 to 16.
  for (int i = 0; i < 16; ++i) lengths.insert(lengths.end(), {uint8_t(i + 1), 0});
  ASSERT_EQ(DeviceTransaction(Link(), kCmdVoiceData, lengths.size(), lengths.data(), answer,
                              kTries, kPauseMs, kAnswerDone, 0), kDeviceOk);
  // The lengths land in memory at entry 5. The sixteenth length's low byte sits 15*2 = 30 bytes
  // in, which is why the value there is 16.
  EXPECT_EQ(device.Memory()[device.Entry(5)], 1);
  EXPECT_EQ(device.Memory()[device.Entry(5) + 30], 16);
  // Single-byte VoiceData frames of 0xC0 and 0x00 are also answered with a done answer.
  for (uint8_t single : {0xC0, 0x00})
    EXPECT_EQ(DeviceTransaction(Link(), kCmdVoiceData, 1, &single, answer, kTries, kPauseMs,
                                kAnswerDone, 0), kDeviceOk);
}

TEST_F(SimTest, AtCommandModeTurnsTheLineIntoTheModemUntilTheNextFrame) {
  SendAtCommandMode(port);
  EXPECT_TRUE(device.AtCommandMode());
  // CTS is raised while AT command mode is on, and lowered again once a device frame ends it.
  bool cts = false;
  ASSERT_TRUE(port.QueryCts(cts));
  EXPECT_TRUE(cts);
  Send("AT\r");
  // The modem echoes the command line before its response.
  EXPECT_EQ(ReceivedText(), "AT\r\r\nOK\r\n");
  Send("AT+CSQ\r");
  EXPECT_EQ(ReceivedText(), "AT+CSQ\r\r\n+CSQ: 21,0\r\n\r\nOK\r\n");
  Send("AT+NONSENSE\r");
  EXPECT_NE(ReceivedText().find("ERROR"), std::string::npos);
  // The configurator's next device frame is answered as usual.
  EXPECT_TRUE(TakeAccess(Link(), ""));
  EXPECT_FALSE(device.AtCommandMode());
  ASSERT_TRUE(port.QueryCts(cts));
  EXPECT_FALSE(cts);
}

TEST_F(SimTest, TheModemTalksOnItsOwnOnlyWhileTheDevicePassesItThrough) {
  // Before pass-through, unsolicited text and bursts are refused and queue nothing.
  EXPECT_FALSE(device.ModemSays("RING"));
  EXPECT_FALSE(device.ModemBurst(100));
  EXPECT_EQ(device.OutputPending(), 0u);
  SendAtCommandMode(port);
  EXPECT_TRUE(device.ModemSays("RING"));
  EXPECT_EQ(ReceivedText(), "\r\nRING\r\n");

  // A burst is numbered text lines cut where the count ends; taken a byte at a time, then in
  // large pieces, it comes out whole and in order.
  const std::string burst = SimModem::BurstText(100'003);
  ASSERT_EQ(burst.size(), 100'003u);
  EXPECT_EQ(burst.substr(0, 56), "+CBURST: 000001,\"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\r\n");
  EXPECT_EQ(burst.substr(56, 16), "+CBURST: 000002,");
  EXPECT_TRUE(device.ModemBurst(burst.size()));
  std::string taken;
  uint8_t piece[7000];
  // The first 5000 bytes are taken one at a time, then the rest in 7000-byte pieces. The loop ends
  // when TakeOutput returns 0.
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(device.TakeOutput(piece, 1), 1u);
    taken += char(piece[0]);
  }
  while (size_t got = device.TakeOutput(piece, sizeof piece)) taken.append(reinterpret_cast<char*>(piece), got);
  EXPECT_EQ(taken, burst);
  EXPECT_EQ(device.OutputPending(), 0u);
}

TEST_F(SimTest, TextIsIgnoredWithoutAModemInFront) {
  // Without AT command mode or a dial-up modem, the text is dropped and nothing is answered.
  Send("at+cpin?\r");
  EXPECT_EQ(device.OutputPending(), 0u);
}

// A boot frame: 0xDA L command params CRC (ones' complement), escaped after the start byte.
Bytes BootFrame(uint8_t command, const Bytes& params) { return BuildBootRequest(command, params); }

// Unescapes one answer and checks it with the register run over the whole frame.
Bytes BootAnswer(const Bytes& wire) {
  Bytes frame;
  // 0x52 escapes the next byte, which is XORed with 0x52 and skipped past by ++i. So 0x52 0x88
  // decodes to 0xDA, and 0x52 0x00 decodes to 0x52.
  for (size_t i = 0; i < wire.size(); ++i) frame.push_back(wire[i] == 0x52 ? uint8_t(wire[++i] ^ 0x52) : wire[i]);
  // Answers start with 0xAD, where requests start with 0xDA.
  EXPECT_EQ(frame.at(0), 0xAD);
  // The register is seeded with the start and length bytes. Every later byte, CRC included, is
  // shifted in most significant bit first, and a correct frame leaves 0xFFFF.
  uint16_t reg = uint16_t(frame[0] << 8 | frame[1]);
  for (size_t i = 2; i < frame.size(); ++i)
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = reg & 0x8000;
      reg = uint16_t(reg << 1 | ((frame[i] >> bit) & 1));
      if (top) reg ^= 0x1021;
    }
  EXPECT_EQ(reg, 0xFFFF);
  return frame;
}

class BootTest : public SimTest {
 protected:
  // This byte overload hides SimTest's text Send within BootTest.
  void Send(const Bytes& b) { device.Receive(b.data(), b.size()); }
  // A block whose data holds both bytes that need escaping.
  static Bytes Block(uint32_t address) {
    // The address goes first as three big-endian bytes, followed by 64 data bytes cycling through
    // 0xDA, 0x52 and the index.
    Bytes params{uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)};
    for (int i = 0; i < 64; ++i) params.push_back(i % 3 == 0 ? 0xDA : i % 3 == 1 ? 0x52 : uint8_t(i));
    return BootFrame(33, params);
  }
  // The answer's command and parameters (without start, length and CRC).
  Bytes Answered() {
    const Bytes wire = Received();
    if (wire.empty()) return {};
    const Bytes frame = BootAnswer(wire);
    // The length byte counts parameters only. The frame adds start, length, command and two CRC
    // bytes, so an answer of just 128 is 5 bytes long.
    EXPECT_EQ(frame.size(), size_t(frame[1]) + 5);
    return Bytes(frame.begin() + 2, frame.end() - 2);
  }
};

TEST_F(BootTest, ErasesWritesAcknowledgedBlocksAndFinishes) {
  Send(BootFrame(128, {}));
  EXPECT_EQ(Answered(), Bytes{128});
  EXPECT_EQ(device.Boot().Erases, 1);

  Send(Block(0x000440));
  // A block's acknowledgement repeats the command and the three address bytes.
  EXPECT_EQ(Answered(), (Bytes{33, 0x00, 0x04, 0x40}));
  EXPECT_EQ(device.Boot().Program()[0x440], 0xDA);
  EXPECT_EQ(device.Boot().Program()[0x441], 0x52);
  EXPECT_EQ(device.Boot().Program()[0x47F], 0xDA);  // i = 63

  Send(BootFrame(34, {}));
  EXPECT_EQ(Answered(), Bytes{34});
}

TEST_F(BootTest, DamagedMisplacedAndLostAnswersGetNoAcknowledgement) {
  Bytes damaged = Block(0x000480);
  // Flipping the low bit of the last CRC byte breaks the check, so the frame is counted as bad and
  // gets no answer.
  damaged[damaged.size() - 1] ^= 0x01;
  Send(damaged);
  EXPECT_TRUE(Answered().empty());
  EXPECT_EQ(device.Boot().BadFrames, 1);

  Send(Block(0x000300));  // below the program memory
  EXPECT_TRUE(Answered().empty());

  // LoseAnswers drops one answer. The repeated block is then written and acknowledged normally.
  device.Boot().Faults.LoseAnswers = 1;
  Send(Block(0x000480));
  EXPECT_TRUE(Answered().empty());
  Send(Block(0x000480));
  EXPECT_EQ(Answered(), (Bytes{33, 0x00, 0x04, 0x80}));
}

TEST_F(BootTest, AWriteOverUnerasedDataFailsUnlessItOnlyClearsBits) {
  Send(BootFrame(128, {}));
  Received();
  Send(Block(0x000400));
  EXPECT_EQ(Answered(), (Bytes{33, 0x00, 0x04, 0x00}));
  // Rewriting the same data needs no bit set, so it is accepted.
  Send(Block(0x000400));  // the same data again: nothing needs a bit set
  EXPECT_EQ(Answered(), (Bytes{33, 0x00, 0x04, 0x00}));
  Bytes params{0x00, 0x04, 0x00};
  // Three address bytes plus 64 data bytes of 0xFF make 67 parameters.
  params.resize(67, 0xFF);
  Send(BootFrame(33, params));  // 0xFF over written bytes would set bits: refused
  EXPECT_TRUE(Answered().empty());
  EXPECT_EQ(device.Boot().FailedWrites, 1);
  // The refused write leaves the earlier byte in place.
  EXPECT_EQ(device.Boot().Program()[0x400], 0xDA);
}

TEST_F(BootTest, AnswersHeldBackComeWhenTheirTimeHasCome) {
  device.Boot().Faults.EraseMs = 500;
  Send(BootFrame(128, {}));
  EXPECT_TRUE(Answered().empty());
  // The answer stays queued until the clock reaches exactly EraseMs. At 499 ms nothing is sent; at
  // 500 ms the answer appears.
  clock.Advance(499);
  EXPECT_TRUE(Answered().empty());
  clock.Advance(1);
  EXPECT_EQ(Answered(), Bytes{128});
}

TEST(DialUp, PinDialDataCallEscapeAndHangUp) {
  test::FakeClock clock;
  SimSettings settings;
  settings.DialUpModem = true;
  settings.Modem.SimPin = "1234";
  SimDevice device(clock, settings);
  auto say = [&](const std::string& text) {
    device.Receive(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Bytes out(device.OutputPending());
    device.TakeOutput(out.data(), out.size());
    return std::string(out.begin(), out.end());
  };
  // The PIN must be entered before the SIM reports READY, and a wrong PIN is answered with ERROR.
  EXPECT_NE(say("at+cpin?\r\n").find("SIM PIN"), std::string::npos);
  EXPECT_NE(say("at+cpin=1111\r\n").find("ERROR"), std::string::npos);
  EXPECT_NE(say("at+cpin=1234\r\n").find("OK"), std::string::npos);
  EXPECT_NE(say("at+cpin?\r\n").find("READY"), std::string::npos);
  EXPECT_NE(say("at+wind=255\r\n").find("OK"), std::string::npos);
  const std::string dialled = say("atd89001234567\r\n");
  EXPECT_NE(dialled.find("+WIND: 2"), std::string::npos);
  EXPECT_NE(dialled.find("CONNECT"), std::string::npos);
  ASSERT_TRUE(device.Modem().DataMode());

  // The call carries the boot protocol; the far side drops it after one block.
  device.Faults.DropCarrierAfterBlocks = 1;
  const Bytes erase = BootFrame(128, {});
  // The erase answer is left queued here, so say() returns it along with the block's output. The
  // checks search for text rather than compare whole strings.
  device.Receive(erase.data(), erase.size());
  Bytes params{0x00, 0x04, 0x00};
  params.resize(67, 0x11);
  const Bytes block = BootFrame(33, params);
  const std::string afterBlock = say(std::string(block.begin(), block.end()));
  EXPECT_NE(afterBlock.find("NO CARRIER"), std::string::npos);
  EXPECT_EQ(device.Boot().Blocks, 1);
  EXPECT_FALSE(device.Modem().Connected());

  EXPECT_NE(say("atd89001234567\r\n").find("CONNECT"), std::string::npos);
  // The escape has a guard time: +++ sent right after data is passed on as data. After 1500 ms of
  // silence it returns OK and command mode.
  EXPECT_EQ(say("+++"), "");  // too soon after the last byte: data
  clock.Advance(1500);
  EXPECT_NE(say("+++").find("OK"), std::string::npos);
  EXPECT_FALSE(device.Modem().DataMode());
  EXPECT_NE(say("ath\r\n").find("OK"), std::string::npos);
  EXPECT_FALSE(device.Modem().Connected());
}

TEST(DialUp, DialOutcomes) {
  const struct {
    DialOutcome Outcome;
    const char* Text;
  } cases[] = {{DialOutcome::Busy, "BUSY"}, {DialOutcome::NoCarrier, "NO CARRIER"}, {DialOutcome::Error, "ERROR"}};
  // Each outcome gets its own clock and device, so no call state carries from one case to the
  // next.
  for (const auto& c : cases) {
    test::FakeClock clock;
    SimSettings settings;
    settings.DialUpModem = true;
    settings.Modem.Dial = c.Outcome;
    SimDevice device(clock, settings);
    const std::string dial = "atd123\r";
    device.Receive(reinterpret_cast<const uint8_t*>(dial.data()), dial.size());
    Bytes out(device.OutputPending());
    device.TakeOutput(out.data(), out.size());
    EXPECT_NE(std::string(out.begin(), out.end()).find(c.Text), std::string::npos) << c.Text;
    EXPECT_FALSE(device.Modem().Connected());
  }
}

}  // namespace
}  // namespace zv::sim
