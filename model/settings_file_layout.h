#pragma once
// Fixed pieces of the settings file (.dat) shared by its writer and its reader.
#include <array>
#include <cstdint>

namespace zv::settings_file {

inline constexpr const char* kHeader = "Ver 3.3";
inline constexpr uint8_t kVersion = 3;     // written
inline constexpr uint8_t kOldVersion = 2;  // read: two remote commands fewer
inline constexpr int kOldVersionExtraCommands = 2;
inline constexpr int kMaxText = 255;   // one length byte
inline constexpr int kMaxCount = 255;  // one count byte

// The later sections are introduced by markers, so that an older file lacking them still opens.
inline constexpr std::array<const char*, 6> kMarkers = {"_block5", "_block6", "_block7",
                                                        "_block8", "_block9", "_block10"};
enum Marker { Block5, Block6, Block7, Block8, Block9, Block10 };

}  // namespace zv::settings_file
