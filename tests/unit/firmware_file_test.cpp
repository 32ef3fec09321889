// Firmware files: Intel HEX records and containers become one image, or are refused whole.
#include <gtest/gtest.h>

#include <chrono>

#include "loader/firmware_file.h"
#include "support/firmware_files.h"
#include "support/temp_dir.h"

namespace zv {
namespace {

using test::HexData;
using test::HexFile;
using test::HexRecord;

// Builds n bytes counting up from `from`, wrapping past 255 through the uint8_t cast, so each byte
// shows where it landed in the image.
std::vector<uint8_t> Ramp(size_t n, uint8_t from = 0) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(from + i);
  return v;
}

// One Intel HEX input and the refusal text ParseIntelHex must give for it, so accepted and refused
// inputs run through one loop.
struct HexCase {
  const char* Name;
  std::string Text;
  const char* Refusal;  // nullptr: accepted
};

TEST(IntelHex, RecordsAreCheckedAndPlacedOrTheFileIsRefused) {
  std::string badSum = HexData(0x0400, {1, 2, 3});
  // Flipping the last checksum digit between '0' and '1' changes it whatever digit it held, so the
  // record's checksum no longer matches.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  // These cases bound the accepted range to 0x0400 through 0x9FFF: one byte at 0x9FFF passes, but
  // three bytes from 0x03FE or from 0x9FFE refuse the whole file, as do any nonzero linear or
  // segment address and a file with no data.
  const HexCase cases[] = {
      {"DataAtTheStart", HexFile({HexData(0x0400, {1, 2, 3})}), nullptr},
      {"LfOnly", HexFile({HexData(0x0400, {1, 2, 3})}, "\n"), nullptr},
      {"BlankLinesAndTrailingBlanks", "\n" + HexData(0x0400, {1, 2, 3}) + "  \t\r\n\r\n" + test::HexEnd() + " \n", nullptr},
      {"LowerCaseDigits", ":03040000010203f3\n:00000001ff\n", nullptr},
      {"StartAddressRecordsIgnored", HexFile({HexRecord(0x05, 0, {0, 0, 4, 0}), HexData(0x0400, {1, 2, 3})}), nullptr},
      {"ZeroLinearAddress", HexFile({HexRecord(0x04, 0, {0, 0}), HexData(0x0400, {1, 2, 3})}), nullptr},
      {"LastByteOfTheRange", HexFile({HexData(0x9FFF, {7})}), nullptr},
      {"OnlyBelowTheRange", HexFile({HexData(0x0000, {1, 2, 3})}), kAddressRefused},
      {"PartlyBelowTheRange", HexFile({HexData(0x03FE, {1, 2, 3})}), kAddressRefused},
      {"PastTheRange", HexFile({HexData(0x9FFE, {1, 2, 3})}), kAddressRefused},
      {"UnderANonZeroLinearAddress", HexFile({HexData(0x0400, {1}), HexRecord(0x04, 0, {0, 1}), HexData(0x0400, {2})}), kAddressRefused},
      {"UnderASegmentAddress", HexFile({HexRecord(0x02, 0, {0x10, 0}), HexData(0x0400, {2})}), kAddressRefused},
      {"NoDataAtAll", HexFile({}), kAddressRefused},
      {"BadChecksum", HexFile({badSum}), kFormatRefused},
      {"NoEndRecord", HexData(0x0400, {1, 2, 3}) + "\r\n", kFormatRefused},
      {"CountLongerThanTheLine", ":05040000010203F1\r\n" + test::HexEnd(), kFormatRefused},
      {"NotHex", ":0304000001020XF3\r\n" + test::HexEnd(), kFormatRefused},
      {"NoColon", "03040000010203F3\r\n" + test::HexEnd(), kFormatRefused},
      {"UnknownType", HexFile({HexRecord(0x07, 0, {1})}), kFormatRefused},
      {"Empty", "", kFormatRefused},
  };
  for (const auto& c : cases) {
    FirmwareImage image;
    const FirmwareRefusal refused = ParseIntelHex(c.Text, image);
    // An accepted file gives an empty refusal text, so a good case that is refused fails here
    // under its name.
    EXPECT_EQ(refused.Text, c.Refusal ? c.Refusal : "") << c.Name;
    if (!c.Refusal) {
      EXPECT_GE(image.BlockCount(), 1) << c.Name;
    }
  }
}

TEST(IntelHex, LineEndsDoNotChangeTheImageAndDataBeyondTheEndRecordIsIgnored) {
  const std::vector<std::string> records{HexData(0x0400, Ramp(32)), HexData(0x0420, Ramp(32, 32)),
                                         HexData(0x9FC0, Ramp(16, 200))};
  FirmwareImage crlf, lf;
  // A data record after the end record, at 0x0800, must not reach the image: that byte stays 0xFF
  // below.
  ASSERT_FALSE(ParseIntelHex(HexFile(records, "\r\n") + HexData(0x0800, {1}) + "\r\n", crlf));
  ASSERT_FALSE(ParseIntelHex(HexFile(records, "\n"), lf));
  EXPECT_EQ(crlf.Bytes, lf.Bytes);
  // The two 32-byte ramps touch at 0x0420, so they form one block and the record at 0x9FC0 a
  // second.
  EXPECT_EQ(crlf.BlockCount(), 2);
  EXPECT_EQ(crlf.Bytes[0x0400], 0);
  EXPECT_EQ(crlf.Bytes[0x043F], 63);
  EXPECT_EQ(crlf.Bytes[0x9FC0], 200);
  EXPECT_EQ(crlf.Bytes[0x0800], 0xFF);
  // DataRange gives last as 0x9FC0, the start of the last record, not its final byte 0x9FCF.
  uint32_t first = 0, last = 0;
  ASSERT_TRUE(crlf.DataRange(first, last));
  EXPECT_EQ(first, 0x0400u);
  EXPECT_EQ(last, 0x9FC0u);
}

// Only the extension counts, in any case, with both .hex and .ihex; "hex" as a directory name in
// the path does not.
TEST(FirmwareFileName, HexByExtensionInAnyCase) {
  EXPECT_TRUE(IsHexFileName("/a/b/fw.hex"));
  EXPECT_TRUE(IsHexFileName("FW.HEX"));
  EXPECT_TRUE(IsHexFileName("fw.ihex"));
  EXPECT_FALSE(IsHexFileName("fw.hwr"));
  EXPECT_FALSE(IsHexFileName("hex/fw"));
  EXPECT_FALSE(IsHexFileName("hex.d/fw.bin"));
}

struct ContainerCase {
  const char* Name;
  std::string File;
  const char* Refusal;
};

TEST(Container, RecordsAreBoundedAndTheFirmwareRecordInflatesOrTheFileIsRefused) {
  const std::string hex = HexFile({HexData(0x0400, Ramp(64))});
  const std::string header("Hwr\x01", 4);
  const std::string end(1, char(255));
  const auto packed = test::Compress(test::FirmwarePayload(hex));
  // Bumping byte 2 of the payload gives the LengthPastTheInflatedText case, which must end in a
  // format refusal rather than a read past the text.
  std::string tooLongN = test::FirmwarePayload(hex);
  tooLongN[2] = char(tooLongN[2] + 1);
  // Ten million zeros compress to a small record; their case must end in kInflateRefused within
  // the two-second bound below instead of inflating them all.
  const std::string zeros(10'000'000, '\0');
  // An unknown record type is skipped by its length, a missing end record after the firmware is
  // accepted, and an end record before any firmware refuses the file.
  const ContainerCase cases[] = {
      {"Valid", test::Container(hex), nullptr},
      {"UnknownRecordSkippedByItsLength", header + test::Record(7, {1, 2, 0xFF, 1, 0}) + test::Record(1, packed) + end, nullptr},
      {"NoEndRecordAfterTheFirmware", header + test::Record(1, packed), nullptr},
      {"WrongMagic", std::string("Hwx\x01", 4) + test::Record(1, packed) + end, kFormatRefused},
      {"TooShort", "Hw", kFormatRefused},
      {"RecordLongerThanTheRest", header + test::Record(1, packed).substr(0, 5 + packed.size() - 1), kFormatRefused},
      {"HeaderCut", header + std::string("\x01\x00\x00", 3), kFormatRefused},
      {"NotZlib", header + test::Record(1, {1, 2, 3, 4, 5, 6, 7, 8}) + end, kInflateRefused},
      {"StreamCut", header + test::Record(1, {packed.begin(), packed.end() - 6}) + end, kInflateRefused},
      {"CompressedZerosPastTheLimit", header + [&] { auto z = test::Compress(zeros); return test::Record(1, z); }() + end, kInflateRefused},
      {"LengthPastTheInflatedText", header + test::Record(1, test::Compress(tooLongN)) + end, kFormatRefused},
      {"EndBeforeAnyFirmware", header + end + test::Record(1, packed), kFormatRefused},
      {"NoFirmwareRecord", header + test::Record(7, {1}), kFormatRefused},
  };
  FirmwareImage fromHex;
  ASSERT_FALSE(ParseIntelHex(hex, fromHex));
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    std::string text;
    const FirmwareRefusal refused = UnpackContainer({c.File.begin(), c.File.end()}, text);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.Name;
    EXPECT_EQ(refused.Text, c.Refusal ? c.Refusal : "") << c.Name;
    EXPECT_EQ(refused.Caption, c.Refusal ? "Внимание" : "") << c.Name;
    if (c.Refusal) continue;
    FirmwareImage image;
    // An accepted container must unpack to HEX text that parses to the same bytes as the HEX file
    // it was built from.
    ASSERT_FALSE(ParseIntelHex(text, image)) << c.Name;
    EXPECT_EQ(image.Bytes, fromHex.Bytes) << c.Name;
  }
}

TEST(FirmwareFile, MissingAndOversizedFilesAreRefusedBeforeReading) {
  test::TempDir dir;
  FirmwareImage image;
  const std::string missing = dir.File("none.hwr");
  FirmwareRefusal refused = LoadFirmwareFile(missing, image);
  // A missing file is refused with its path in the text and the "Ошибка" caption, where the
  // container refusals above carry "Внимание".
  EXPECT_EQ(refused.Text, "Cannot open file " + missing);
  EXPECT_EQ(refused.Caption, "Ошибка");

  // Padding a valid HEX file with kMaxFirmwareFileSize newlines makes it too large, and it is
  // refused as a format error though its records alone would parse.
  const std::string big = dir.Write("big.hex", HexFile({HexData(0x0400, {1})}) + std::string(kMaxFirmwareFileSize, '\n'));
  EXPECT_EQ(LoadFirmwareFile(big, image).Text, kFormatRefused);

  const std::string container = dir.Write("fw.hwr", test::Container(HexFile({HexData(0x0440, {9})})));
  ASSERT_FALSE(LoadFirmwareFile(container, image));
  EXPECT_EQ(image.Bytes[0x0440], 9);
  EXPECT_EQ(image.BlockCount(), 1);
}

}  // namespace
}  // namespace zv
