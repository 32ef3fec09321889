#pragma once
// Firmware files: Intel HEX text, or a container ("Hwr", a version byte, typed records) whose
// type 1 record is a zlib stream holding a length and the HEX text. Every check runs before
// anything reaches the device: a file that is damaged, or whose data would not all land in the
// programmable range, is refused whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/firmware_image.h"

namespace zv {

inline const char* const kFormatRefused = "Формат не поддерживается или файл повреждён";
inline const char* const kInflateRefused =
    "Ошибка сжатия.\nФормат не поддерживается или файл повреждён";
inline const char* const kAddressRefused = "Ошибка адреса";

// Larger files are refused before they are read.
inline constexpr size_t kMaxFirmwareFileSize = 1 << 20;
// A container's firmware record inflates to at most this many bytes.
inline constexpr size_t kMaxInflatedSize = 200000;

// Why a file was refused: the message and its caption ("Ошибка" or "Внимание").
struct FirmwareRefusal {
  std::string Text;
  std::string Caption;
  explicit operator bool() const { return !Text.empty(); }
};

// Intel HEX when the file's extension contains "hex" in any case, otherwise a container.
bool IsHexFileName(const std::string& path);

// Places the data records of `text` into `image`. Lines end in LF or CR LF; blank lines and
// trailing blanks are allowed; every record's checksum is verified and the end record is
// required. Data outside the programmable range, under a non-zero extended linear address or
// under an extended segment address is refused ("Ошибка адреса"), as is a file without data.
FirmwareRefusal ParseIntelHex(std::string_view text, FirmwareImage& image);

// The HEX text inside a container.
FirmwareRefusal UnpackContainer(const std::vector<uint8_t>& file, std::string& hexText);

// Reads, unpacks and parses the file at `path` into `image`.
FirmwareRefusal LoadFirmwareFile(const std::string& path, FirmwareImage& image);

}  // namespace zv
