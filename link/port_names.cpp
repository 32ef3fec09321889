/*
 * Maps a port name from the port list to a device path, and supplies the fixed port and speed
 * lists. ResolvePortPath passes paths through, tries a per-port environment variable, then falls
 * back to a serial device numbered one below the port digit.
 */
#include "link/port_names.h"

#include <cstdlib>

namespace zv {

std::string ResolvePortPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  if (name.size() != 4) return {};
  auto upper = [](char c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return {};
  if (name[3] < '1' || name[3] > '8') return {};
  const std::string variable = std::string("ZV_COM") + name[3];
  if (const char* path = std::getenv(variable.c_str()); path && *path) return path;
  // For example, "com3" with ZV_COM3 unset gives '3' - 1 = '2', so "/dev/ttyS2".
  return std::string("/dev/ttyS") + char(name[3] - 1);
}

const std::vector<std::string>& PortListItems() {
  static const std::vector<std::string> items{"Com1", "Com2", "Com3", "Com4",
                                              "Com5", "Com6", "Com7", "Com8"};
  return items;
}

const std::vector<std::string>& BaudListItems() {
  static const std::vector<std::string> items{"2400",  "4800",  "9600",  "19200",
                                              "28800", "38400", "57600", "115200"};
  return items;
}

}  // namespace zv
