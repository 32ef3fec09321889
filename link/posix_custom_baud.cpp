// Kept apart from posix_serial_port.cpp: the kernel's termios2 header clashes with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace zv {

bool SetCustomBaudRate(int fd, uint32_t baudRate) {
  struct termios2 settings;
  if (ioctl(fd, TCGETS2, &settings) != 0) return false;
  settings.c_cflag &= ~tcflag_t(CBAUD);
  settings.c_cflag |= BOTHER;
  settings.c_ispeed = baudRate;
  settings.c_ospeed = baudRate;
  return ioctl(fd, TCSETS2, &settings) == 0;
}

}  // namespace zv
