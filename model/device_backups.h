#pragma once
// Copies of a device's own configuration, kept before every programming and after every
// reading: settings files named "<ГГГГ-ММ-ДД_ЧЧММСС>_<адрес устройства>.dat" in one folder, at
// most kBackupsPerAddress per device address (the oldest go first).
#include <ctime>
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

constexpr size_t kBackupsPerAddress = 100;

// The device address as a part of a file name: digits and Latin letters stay, anything else
// (a nibble above 9 reads as ':' to '?', which some file systems refuse) becomes '_';
// "0000" stands for an empty address.
std::string BackupAddressPart(const std::string& deviceAddress);

// "2026-12-13_142501_0001.dat" for the local time `when`.
std::string BackupFileName(std::time_t when, const std::string& deviceAddress);

// Saves `device` (a configuration just read from the device) as a new file in `folder`, which
// is made when missing; a name taken already (two copies within one second) gets "_2", "_3",
// ... before ".dat". Then removes the oldest copies of the same address beyond
// kBackupsPerAddress, never the one just written. Returns the path written, or an empty string
// with the reason in `error` (Russian, UTF-8); a copy that cannot be removed is left alone.
std::string SaveDeviceBackup(const Configuration& device, const std::string& folder, std::time_t when,
                             std::string& error);

// The copies of `deviceAddress` in `folder`, oldest first (names of this scheme only).
std::vector<std::string> BackupsOf(const std::string& folder, const std::string& deviceAddress);

}  // namespace zv
