#pragma once
// Every area of the configuration in device memory, declared once: its address-table entry,
// whether the device fixes its address or programming places it, and the encoder and decoder
// that keep its byte layout. The table lists the areas in the order programming adds them;
// ReadOrder gives the order reading decodes them in (later areas use what earlier ones set).
#include <cstdint>
#include <string>
#include <vector>

#include "link/image_cursor.h"
#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/feedback.h"

namespace zv {

class DeviceImage;

// The four bytes at entry 1.
struct DeviceInfo {
  uint8_t Type = 0, Level = 0, Major = 0, Minor = 0;
};

// The hidden "VGR"/"VGT" fields of the programming page, copied into the general area.
struct LineGains {
  uint8_t Edit28 = 64, Edit29 = 128, Edit21 = 0, Edit24 = 30;
};

enum class AreaKind { Fixed, Placed };

// Bytes for one entry. Entry 0: a block without entry, placed right after the previous piece.
struct AreaPiece {
  int Entry = 0;
  std::vector<uint8_t> Bytes;
};

struct EncodeContext {
  const Configuration& Config;
  const DeviceInfo& Info;
  const LineGains& Gains;
};

struct DecodeContext {
  Configuration& Config;
  const DeviceInfo& Info;
  LineGains& Gains;
  const DeviceImage& Image;
  const std::vector<uint8_t>& ReadImage;  // memory from entry 2 up to entry 41
  const DefaultsFile& Defaults;
  size_t SetupInfoSearch = 0;  // set by the time events: the position after their 0xFF

  // A cursor at area n; throws AreaBelowBase when the area lies below entry 2.
  ImageCursor Area(int n) const;
};

// An area address below entry 2 cannot be placed in the read image.
class AreaBelowBase : public DeviceDataError {
 public:
  AreaBelowBase() : DeviceDataError("area below entry 2") {}
};

struct DeviceArea {
  const char* Name;
  int Entry;
  AreaKind Kind;
  int ReadOrder;
  std::vector<AreaPiece> (*Encode)(const EncodeContext&);
  void (*Decode)(DecodeContext&);  // throws DeviceDataError on memory it cannot decode
};

const std::vector<DeviceArea>& DeviceAreas();

// Relay group blocks carry their length in 7 bits.
constexpr size_t kMaxRelayGroupSize = 128;
// The first relay whose group block would not fit, or -1; programming checks it before it writes.
int OversizedRelayGroup(const Configuration& c);

}  // namespace zv
