#pragma once
// Firmware files for tests: Intel HEX records with correct checksums, and containers around
// them.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zv::test {

// One ":" record line (without line end).
inline std::string HexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = uint8_t(sum + b);
  bytes.push_back(uint8_t(-sum));
  std::string line = ":";
  char hex[3];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    line += hex;
  }
  return line;
}

inline std::string HexData(uint16_t address, const std::vector<uint8_t>& data) {
  return HexRecord(0x00, address, data);
}
inline std::string HexEnd() { return HexRecord(0x01, 0, {}); }

// Joins records with `newline` and ends with the end record.
inline std::string HexFile(const std::vector<std::string>& records, const std::string& newline = "\r\n") {
  std::string text;
  for (const auto& r : records) text += r + newline;
  return text + HexEnd() + newline;
}

// A whole image as HEX: `bytes` from `address` on, 32 bytes a record.
inline std::string HexOf(uint16_t address, const std::vector<uint8_t>& bytes) {
  std::vector<std::string> records;
  for (size_t at = 0; at < bytes.size(); at += 32) {
    const size_t n = std::min<size_t>(32, bytes.size() - at);
    records.push_back(HexData(uint16_t(address + at), {bytes.begin() + long(at), bytes.begin() + long(at + n)}));
  }
  return HexFile(records);
}

inline std::vector<uint8_t> Compress(const std::string& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9);
  out.resize(size);
  return out;
}

inline std::string Record(uint8_t type, const std::vector<uint8_t>& payload) {
  std::string r{char(type), 0, char(payload.size() >> 16), char(payload.size() >> 8), char(payload.size())};
  return r + std::string(payload.begin(), payload.end());
}

// The payload of a firmware record: a 3-byte length and the HEX text.
inline std::string FirmwarePayload(const std::string& hex) {
  const size_t n = hex.size();
  return std::string{char(n >> 16), char(n >> 8), char(n)} + hex;
}

// "Hwr", version 1, a firmware record holding `hex`, the end record.
inline std::string Container(const std::string& hex) {
  const std::string payload = FirmwarePayload(hex);
  const auto packed = Compress(payload);
  return std::string("Hwr\x01", 4) + Record(1, packed) + std::string(1, char(255));
}

}  // namespace zv::test
