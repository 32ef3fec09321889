// Arbitrary bytes as a firmware file, read both as Intel HEX and as a container: parsing ends
// quickly with an image or a refusal, and an accepted image holds data only in the
// programmable range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "loader/firmware_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  const std::vector<uint8_t> bytes(data, data + size);
  auto check = [](const FirmwareImage& image) {
    if (image.Bytes.size() != kFirmwareImageSize || image.BlockCount() == 0) std::abort();
    for (size_t i = 0; i < image.Bytes.size(); ++i)
      if ((i < kProgramStart || i >= kProgramEnd) && image.Bytes[i] != 0xFF) std::abort();
  };
  FirmwareImage hexImage;
  if (!ParseIntelHex(std::string_view(reinterpret_cast<const char*>(data), size), hexImage)) check(hexImage);

  std::string text;
  if (FirmwareRefusal refused = UnpackContainer(bytes, text)) {
    if (refused.Text != kFormatRefused && refused.Text != kInflateRefused) std::abort();
    return 0;
  }
  if (text.size() > kMaxInflatedSize) std::abort();
  FirmwareImage image;
  if (!ParseIntelHex(text, image)) check(image);
  return 0;
}
