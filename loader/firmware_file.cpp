/*
 * Turns a firmware file into a FirmwareImage, or into a FirmwareRefusal that says why it was
 * refused. LoadFirmwareFile caps the file size, reads the whole file and resets the image. Going
 * by the file name, it either parses the text as Intel HEX at once, or first has UnpackContainer
 * find the type 1 record, inflate it and cut out the HEX text. ParseIntelHex checks each record
 * line and copies data records into image.Bytes at their 16-bit address. An empty refusal means
 * success; Warning and Error differ only in the caption.
 */
#include "loader/firmware_file.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "model/feedback.h"

namespace zv {
namespace {

FirmwareRefusal Warning(const char* text) { return {text, kCaptionWarning}; }
FirmwareRefusal Error(std::string text) { return {std::move(text), kCaptionError}; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::toupper(uint8_t(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of one record line after its ':'; false when a character is not a hex digit.
bool HexBytes(std::string_view digits, std::vector<uint8_t>& bytes) {
  // An odd number of digits cannot form whole bytes.
  if (digits.size() % 2) return false;
  bytes.clear();
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(uint8_t(high << 4 | low));
  }
  return true;
}

std::string_view TrimRight(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

// Inflates a zlib stream into at most `limit` bytes; false when the stream is damaged or
// does not end within the limit.
bool Inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  out.assign(limit, 0);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(size);
  stream.next_out = out.data();
  stream.avail_out = uInt(limit);
  // This is a single inflate with Z_FINISH into the preallocated buffer: a stream that needs more
  // than limit bytes cannot reach Z_STREAM_END, so the result is false.
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

uint32_t BigEndian3(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

}  // namespace

bool IsHexFileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = char(std::toupper(uint8_t(c)));
  // The test is "contains", not "equals": "fw.Hex" and "a.hex2" both count, "a.txt" does not.
  return extension.find("HEX") != std::string::npos;
}

FirmwareRefusal ParseIntelHex(std::string_view text, FirmwareImage& image) {
  uint32_t linearBase = 0, segmentBase = 0;
  std::vector<uint8_t> record;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimRight(text.substr(0, end));
    // The last line may lack a newline; lines that are empty after trimming are skipped.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    // ':' count address(2) type, data, checksum: at least five bytes, count of them data.
    if (line[0] != ':' || !HexBytes(line.substr(1), record) || record.size() < 5 ||
        record.size() != size_t(record[0]) + 5)
      return Warning(kFormatRefused);
    // Intel HEX checksum: all bytes of the record, checksum included, add up to 0 modulo 256.
    uint8_t sum = 0;
    for (uint8_t b : record) sum = uint8_t(sum + b);
    if (sum != 0) return Warning(kFormatRefused);
    const uint32_t count = record[0];
    const uint32_t address = uint32_t(record[1]) << 8 | record[2];
    const uint8_t* data = record.data() + 4;
    switch (record[3]) {
      case 0x00:
        // An empty data record places nothing, so its address is not checked.
        if (count == 0) break;
        // Data must lie inside [kProgramStart, kProgramEnd) with no base set: 16 bytes at 0x9FF0
        // end exactly at 0xA000 and pass, while 16 bytes at 0x9FF8 are refused.
        if (linearBase != 0 || segmentBase != 0 || address < kProgramStart ||
            address + count > kProgramEnd)
          return Error(kAddressRefused);
        std::copy_n(data, count, image.Bytes.begin() + address);
        break;
      case 0x01:
        // The end record finishes parsing, and any lines after it are ignored; an image with no
        // data block is refused.
        if (image.BlockCount() == 0) return Error(kAddressRefused);
        return {};
      case 0x02:
        if (count != 2) return Warning(kFormatRefused);
        // The 02 and 04 records only set a base; any later data record under a non-zero base is
        // refused.
        segmentBase = (uint32_t(data[0]) << 8 | data[1]) << 4;
        break;
      case 0x04:
        if (count != 2) return Warning(kFormatRefused);
        linearBase = (uint32_t(data[0]) << 8 | data[1]) << 16;
        break;
      case 0x03:  // start addresses tell where execution begins: nothing to place
      case 0x05:
        break;
      default:
        return Warning(kFormatRefused);
    }
  }
  return Warning(kFormatRefused);  // no end record
}

FirmwareRefusal UnpackContainer(const std::vector<uint8_t>& file, std::string& hexText) {
  // The header is three fixed bytes plus one byte that is not checked, so records begin at index
  // 4.
  if (file.size() < 4 || file[0] != 0x48 || file[1] != 0x77 || file[2] != 0x72)
    return Warning(kFormatRefused);
  size_t at = 4;
  while (at < file.size()) {
    const uint8_t type = file[at];
    // A type 255 record ends the list; without a firmware record before it, the file is refused
    // below.
    if (type == 255) break;
    // A record header is five bytes: type, one byte not read here, and a 3-byte big-endian body
    // length.
    if (file.size() - at < 5) return Warning(kFormatRefused);
    const size_t length = BigEndian3(&file[at + 2]);
    at += 5;
    // The bound is written as a subtraction so the check itself cannot overflow.
    if (length > file.size() - at) return Warning(kFormatRefused);
    if (type != 1) {
      at += length;
      continue;
    }
    std::vector<uint8_t> inflated;
    if (!Inflate(&file[at], length, kMaxInflatedSize, inflated)) return Warning(kInflateRefused);
    // The inflated record starts with a 3-byte big-endian text length that must fit in the bytes
    // that follow; any bytes after the text are ignored.
    if (inflated.size() < 3 || BigEndian3(inflated.data()) > inflated.size() - 3)
      return Warning(kFormatRefused);
    hexText.assign(inflated.begin() + 3, inflated.begin() + 3 + BigEndian3(inflated.data()));
    return {};
  }
  return Warning(kFormatRefused);  // no firmware record
}

FirmwareRefusal LoadFirmwareFile(const std::string& path, FirmwareImage& image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("Cannot open file " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure; that and an oversized file are both refused before any buffer is
  // allocated.
  if (size < 0 || size > std::streamoff(kMaxFirmwareFileSize)) return Warning(kFormatRefused);
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Error("Cannot open file " + path);

  // The image is reset to all 0xFF so that no data from an earlier load remains.
  image = FirmwareImage{};
  if (IsHexFileName(path))
    return ParseIntelHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         image);
  std::string hexText;
  if (FirmwareRefusal refused = UnpackContainer(bytes, hexText)) return refused;
  return ParseIntelHex(hexText, image);
}

}  // namespace zv
