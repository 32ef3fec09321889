#pragma once
// How the product's port names reach a device file (docs/ports.md).
#include <string>
#include <vector>

namespace zv {

// "COM1" … "COM8" (any letter case): the environment variable ZV_COM1 … ZV_COM8 when set and not
// empty, otherwise /dev/ttyS0 … /dev/ttyS7. A name that contains "/" is a device path and is used
// as it stands. Any other name gives an empty string.
std::string ResolvePortPath(const std::string& name);

// The items of the port list ("Com1" … "Com8") and of the speed list ("2400" … "115200").
const std::vector<std::string>& PortListItems();
const std::vector<std::string>& BaudListItems();
inline constexpr int kDefaultBaudItem = 7;  // "115200"

}  // namespace zv
