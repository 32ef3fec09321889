// The boot protocol: request frames as they go on the wire, and the answer assembler with its
// faulty-answer count and its watch for the modem's "NO CARRIER".
#include <gtest/gtest.h>

#include <string>

#include "loader/boot_protocol.h"

namespace zv {
namespace {

using Bytes = std::vector<uint8_t>;

// "123456789" is the usual check string for CRC-16/XMODEM, whose check value is 0x31C3.
TEST(BootProtocol, CrcIsXmodemAndTravelsAsItsComplement) {
  const std::string check = "123456789";
  EXPECT_EQ(BootCrc(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);
  // Erase: DA 00 80, CRC over those three bytes, complemented.
  const Bytes raw{0xDA, 0x00, 0x80};
  // The trailer is the bitwise complement of the CRC over the start byte, command and parameters,
  // sent high byte first.
  const uint16_t crc = uint16_t(~BootCrc(raw.data(), raw.size()));
  Bytes expected{0xDA, 0x00, 0x80, uint8_t(crc >> 8), uint8_t(crc)};
  EXPECT_EQ(BuildBootRequest(kBootErase, {}), expected);
}

TEST(BootProtocol, RequestsEscapeTheirStartByteAndTheEscape) {
  Bytes data(64, 0x11);
  data[0] = 0xDA;
  data[1] = 0x52;
  data[2] = 0xAD;  // not a request's start byte: sent as it is
  const Bytes wire = BuildBlockWrite(0x000400, data.data());
  // DA 43 21 00 04 00, then the data: DA -> 52 88, 52 -> 52 00.
  const Bytes head{0xDA, 0x43, 0x21, 0x00, 0x04, 0x00, 0x52, 0x88, 0x52, 0x00, 0xAD, 0x11};
  ASSERT_GE(wire.size(), head.size());
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + long(head.size())), head);
  // Starting at index 1, this checks that no start byte appears anywhere after the frame's head,
  // including in the escaped CRC trailer.
  for (size_t i = 1; i < wire.size(); ++i) EXPECT_NE(wire[i], 0xDA) << i;
}

// Builds a well-formed answer frame, so the assembler cases differ from it only where they mean
// to.
Bytes Answer(uint8_t command, const Bytes& params) {
  return BuildBootFrame(kBootAnswerStart, command, params);
}

TEST(AnswerAssembler, GoodFaultyAndInterruptedAnswers) {
  struct Case {
    const char* Name;
    Bytes Wire;
    int Good, Faulty;
  };
  // Flipping the lowest bit of the last trailer byte breaks the CRC, so the frame must count as
  // faulty.
  Bytes badCrc = Answer(kBootErase, {});
  badCrc.back() ^= 0x01;
  // Only the first four bytes survive. The complete answer that follows begins with a raw start
  // byte, which restarts assembly without counting the cut frame as faulty.
  Bytes interrupted = Answer(kBootWrite, {0x00, 0x04, 0x40});
  interrupted.resize(4);
  Bytes afterInterrupted = interrupted;
  const Bytes good = Answer(kBootWrite, {0x00, 0x04, 0x40});
  afterInterrupted.insert(afterInterrupted.end(), good.begin(), good.end());
  // 300 bytes with no end: the assembler drops the frame, and it is counted neither as good nor as
  // faulty.
  Bytes overlong{0xAD, 0xFF, 0x21};
  overlong.resize(300, 0x11);
  const Case cases[] = {
      {"Erase", Answer(kBootErase, {}), 1, 0},
      {"AcknowledgementWithEscapedAddress", Answer(kBootWrite, {0x00, 0x52, 0x40}), 1, 0},
      {"BadCrc", badCrc, 0, 1},
      {"RawStartBeginsANewAnswer", afterInterrupted, 1, 0},
      {"NoiseBeforeAnAnswer", [&] { Bytes b{0x01, 0x52, 0x07}; b.insert(b.end(), good.begin(), good.end()); return b; }(), 1, 0},
      {"AcknowledgementBelowTheRange", Answer(kBootWrite, {0x00, 0x03, 0xC0}), 0, 1},
      {"AcknowledgementOfTheLastBlock", Answer(kBootWrite, {0x00, 0x9F, 0xC0}), 1, 0},
      {"AcknowledgementPastTheRange", Answer(kBootWrite, {0x00, 0xA0, 0x00}), 0, 1},
      {"MisalignedAcknowledgement", Answer(kBootWrite, {0x00, 0x04, 0x41}), 0, 1},
      {"AcknowledgementWithoutAddress", Answer(kBootWrite, {0x04}), 0, 1},
      {"OverlongFrameAbandoned", overlong, 0, 0},
  };
  // A fresh assembler for each case keeps one case's faulty count out of the next.
  for (const auto& c : cases) {
    BootAnswerAssembler assembler;
    std::vector<BootAnswer> answers;
    // Byte by byte, as a slow line delivers it.
    for (uint8_t b : c.Wire) assembler.Feed(&b, 1, answers);
    EXPECT_EQ(int(answers.size()), c.Good) << c.Name;
    EXPECT_EQ(assembler.Faulty(), c.Faulty) << c.Name;
  }
}

TEST(AnswerAssembler, AnAcknowledgementNamesItsBlock) {
  BootAnswerAssembler assembler;
  std::vector<BootAnswer> answers;
  // The address byte 0x52 is escaped on the wire, yet the answer's Params hold it unescaped.
  const Bytes wire = Answer(kBootWrite, {0x00, 0x52, 0x80});
  assembler.Feed(wire.data(), wire.size(), answers);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Command, kBootWrite);
  EXPECT_EQ(answers[0].Params, (Bytes{0x00, 0x52, 0x80}));
}

// Acknowledged addresses must be multiples of 0x40 within 0x000400..0x009FC0 (0x0440 = 17 × 64
// passes, 0x0441 fails). NO CARRIER counts only on a finished line.
TEST(AnswerAssembler, NoCarrierOnItsOwnLineIsSeen) {
  const struct {
    std::string Text;
    bool Lost;
  } cases[] = {
      {"\r\nNO CARRIER\r\n", true},
      {"NO CARRIER\n", true},
      {"\r\nNO CARRIER", false},                           // the line has not ended yet
      {"\r\nCONNECT 9600\r\n", false},
      {"xxxxxxxxxxxxxxNO CARRIER\r\n", false},             // cut at 15 characters
  };
  for (const auto& c : cases) {
    BootAnswerAssembler assembler;
    std::vector<BootAnswer> answers;
    // The whole text goes in one call here, unlike the byte-by-byte feeding above.
    assembler.Feed(reinterpret_cast<const uint8_t*>(c.Text.data()), c.Text.size(), answers);
    EXPECT_EQ(assembler.CarrierLost(), c.Lost) << c.Text;
  }
}

}  // namespace
}  // namespace zv
