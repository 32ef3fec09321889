/*
 * Simulates the device's side of the serial line. Receive feeds bytes to Byte, which routes them
 * by mode to the device frame parser, the modem or the boot loader; every answer lands in output_
 * for TakeOutput. Device frames pass through DeviceFrameByte, Request (faults, AT mode), Carry
 * (the command against memory_) and SendAnswer (answer faults, framing). The boot loader and modem
 * can hold answers back, and OutputPending moves the due ones into output_.
 */
#include "sim/sim_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "link/device_protocol.h"

namespace zv::sim {
namespace {

// A frame that stops arriving for this long is dropped, so that the next one is seen.
constexpr uint64_t kFrameGapMs = 200;

std::vector<uint8_t> DeviceError(uint8_t command, uint8_t code) {
  return {kAnswerError, command, code};
}

}  // namespace

SimDevice::SimDevice(Clock& clock, SimSettings settings)
    : clock_(clock),
      settings_(std::move(settings)),
      voice_(clock),
      modem_(clock, settings_.Modem),
      boot_(clock) {
  // A smaller size is raised to 8192 before the factory image is built, so LoadMemory then expects
  // files of the raised size.
  settings_.MemorySize = std::max<size_t>(settings_.MemorySize, 8192);
  memory_ = FactoryMemory(settings_.MemorySize, settings_.DeviceInfo);
}

uint16_t SimDevice::TableAddress() const { return kTableAddress; }

bool SimDevice::SeedUser(int number, uint8_t flags, const std::array<uint8_t, 6>& key,
                         const std::array<uint8_t, 3>& password) {
  // Each user table is found through its address-table entry, with 1, 6 or 3 bytes per slot; user
  // 3's key, for example, starts at Entry(35)+12.
  constexpr int kFlagsEntry = 10, kKeysEntry = 35, kPasswordsEntry = 20;
  if (number < 1 || number > 32) return false;
  const size_t slot = size_t(number - 1);
  memory_[Entry(kFlagsEntry) + slot] = flags;
  std::copy(key.begin(), key.end(), memory_.begin() + std::ptrdiff_t(Entry(kKeysEntry) + slot * 6));
  std::copy(password.begin(), password.end(),
            memory_.begin() + std::ptrdiff_t(Entry(kPasswordsEntry) + slot * 3));
  changed_ = true;
  return true;
}

uint16_t SimDevice::Entry(int n) const {
  // Entries count from 1, two bytes each, low byte first: entry 5 is read from TableAddress()+8
  // and +9. Reads live memory, so a written or loaded table takes effect at once.
  const size_t at = TableAddress() + 2 * size_t(n - 1);
  return uint16_t(memory_[at] | memory_[at + 1] << 8);
}

void SimDevice::SetDeviceInfo(const std::array<uint8_t, 4>& info) {
  settings_.DeviceInfo = info;
  std::copy(info.begin(), info.end(), memory_.begin() + kDeviceInfoAddress);
  changed_ = true;
}

bool SimDevice::LoadMemory(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != settings_.MemorySize) {
    error = path + ": holds " + std::to_string(bytes.size()) + " bytes, the memory has " +
            std::to_string(settings_.MemorySize);
    return false;
  }
  memory_ = std::move(bytes);
  changed_ = false;
  return true;
}

bool SimDevice::SaveMemory(const std::string& path, std::string& error) const {
  // Written beside the target and renamed over it, so that an interrupted save keeps the old.
  // The memory holds the users' and the engineer's secrets: the file is created readable by its
  // owner only, and whatever an earlier run left at the temporary name is removed, never
  // written through.
  const std::string temporary = path + ".tmp";
  ::unlink(temporary.c_str());
  // O_EXCL makes the open fail rather than reuse anything that reappeared at the name after the
  // unlink.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = temporary + ": cannot be written";
    return false;
  }
  bool written = true;
  // Loops over partial writes and retries on EINTR; a zero-byte write or any other error abandons
  // the save.
  for (size_t done = 0; written && done < memory_.size();) {
    const ssize_t n = ::write(fd, memory_.data() + done, memory_.size() - done);
    if (n > 0)
      done += size_t(n);
    else if (n == 0 || errno != EINTR)
      written = false;
  }
  // A failing close can mean the data did not all reach the file, so it fails the save too.
  if (::close(fd) != 0) written = false;
  if (!written) {
    error = temporary + ": cannot be written";
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": cannot be replaced";
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

size_t SimDevice::OutputPending() {
  // Due held-back answers are appended here, so each call can grow output_; TakeOutput counts on
  // this.
  boot_.Release(output_);
  modem_.Release(output_);
  return output_.size() - outputTaken_;
}

size_t SimDevice::TakeOutput(uint8_t* out, size_t max) {
  const size_t count = std::min(max, OutputPending());
  std::copy_n(output_.begin() + std::ptrdiff_t(outputTaken_), count, out);
  outputTaken_ += count;
  // Taking a long burst a byte at a time must not move the rest at every take.
  if (outputTaken_ == output_.size() || outputTaken_ >= 4096) {
    output_.erase(output_.begin(), output_.begin() + std::ptrdiff_t(outputTaken_));
    outputTaken_ = 0;
  }
  return count;
}

bool SimDevice::ModemSays(const std::string& text) {
  if (!atMode_) return false;
  modem_.Unsolicited(text, output_);
  return true;
}

bool SimDevice::ModemBurst(size_t count) {
  if (!atMode_) return false;
  const std::string burst = SimModem::BurstText(count);
  output_.insert(output_.end(), burst.begin(), burst.end());
  return true;
}

void SimDevice::Receive(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) Byte(bytes[i]);
}

void SimDevice::Byte(uint8_t b) {
  const uint64_t now = clock_.NowMs();
  // A stalled frame is abandoned after more than kFrameGapMs of silence; only this mode resets,
  // the boot loader keeps its own state until its next start byte.
  if ((input_ == Input::DeviceFrame || input_ == Input::BootFrame) && now - lastByteAt_ > kFrameGapMs)
    input_ = Input::Idle;
  lastByteAt_ = now;

  // A device frame in progress takes every byte first, even in AT-command mode.
  if (input_ == Input::DeviceFrame) {
    DeviceFrameByte(b);
    return;
  }
  if (atMode_) {
    // Everything goes to the modem, except a device frame, which ends the pass-through.
    if (b == 0x00) {
      // Every other byte goes to the modem. atMode_ is cleared only when the frame started here
      // turns out valid.
      input_ = Input::DeviceFrame;
      frame_.assign(1, b);
    } else {
      modem_.CommandBytes(&b, 1, output_);
    }
    return;
  }
  if (settings_.DialUpModem) {
    // With a modem in front, the device is reached only through a call; outside one the line
    // carries the modem's commands.
    if (!modem_.DataMode()) {
      // Only CR, LF, backspace and printable ASCII reach the modem's command parser; other bytes
      // are dropped.
      if (b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F) || b == 0x08) modem_.CommandBytes(&b, 1, output_);
      return;
    }
    // Bytes the modem consumes itself are not passed on; the rest feed the boot loader, and 0x00
    // starts no device frame in this mode.
    if (modem_.DataByte(b, output_)) return;
    const int blocks = boot_.Blocks;
    boot_.Receive(b, output_);
    // Counts blocks written in this call; the fault fires once, then disarms by setting itself to
    // -1.
    if (boot_.Blocks != blocks && Faults.DropCarrierAfterBlocks >= 0 &&
        ++blocksInCall_ >= Faults.DropCarrierAfterBlocks) {
      Faults.DropCarrierAfterBlocks = -1;
      blocksInCall_ = 0;
      modem_.DropCarrier(output_);
    }
    return;
  }
  switch (input_) {
    case Input::Idle:
      if (b == 0x00) {
        input_ = Input::DeviceFrame;
        frame_.assign(1, b);
      } else if (b == 0xDA) {
        input_ = Input::BootFrame;
        boot_.Receive(b, output_);
      }
      break;
    case Input::BootFrame:
      boot_.Receive(b, output_);
      if (!boot_.InFrame()) input_ = Input::Idle;
      break;
    // Not reached: a device frame in progress returned earlier.
    case Input::DeviceFrame:
      break;
  }
}

void SimDevice::DeviceFrameByte(uint8_t b) {
  frame_.push_back(b);
  // The header is 0x00, L and L^0xFF. Example L=4: the frame is 9 bytes, the code is byte 3, the
  // data bytes 4 to 6, and the sum is bytes 7 and 8 (high first) over bytes 0 to 6.
  if (frame_.size() == 3 && (frame_[1] == 0 || frame_[2] != uint8_t(frame_[1] ^ 0xFF))) {
    input_ = Input::Idle;
    return;
  }
  if (frame_.size() < 3 || frame_.size() < size_t(frame_[1]) + 5) return;
  input_ = Input::Idle;
  const size_t length = frame_[1];
  const uint16_t sum = uint16_t(frame_[length + 3] << 8 | frame_[length + 4]);
  if (FrameSum(frame_.data(), length + 3) != sum) return;  // a damaged request is not answered
  // Any valid frame ends AT-command mode; an AtCommandMode request turns it back on in Request.
  atMode_ = false;
  Request(frame_[3], frame_.data() + 4, length - 1);
}

bool SimDevice::Counted(int& counter, uint8_t code) {
  // A counter is consumed only when positive and the code matches Command (or Command is -1);
  // other requests leave it untouched.
  if (counter <= 0 || (Faults.Command != -1 && Faults.Command != code)) return false;
  --counter;
  return true;
}

void SimDevice::Request(uint8_t code, const uint8_t* data, size_t length) {
  // Logged before the dead check, so requests the silent device ignores still appear.
  RequestLog.push_back(code);
  if (Faults.DeadAfterFrames >= 0 && FramesAnswered >= Faults.DeadAfterFrames) return;
  if (code == kCmdAtCommandMode) {
    atMode_ = true;
    return;
  }
  std::vector<uint8_t> body;
  // Busy wins over ErrorCommand, and either replaces Carry, so the request changes neither memory
  // nor access.
  if (Counted(Faults.BusyAnswers, code))
    body = DeviceError(code, kErrorBusy);
  else if (Faults.ErrorCommand == code)
    body = DeviceError(code, Faults.ErrorCode);
  else
    body = Carry(code, data, length);
  SendAnswer(code, std::move(body));
}

void SimDevice::SendAnswer(uint8_t requestCode, std::vector<uint8_t> body) {
  // Counted even when the answer is then lost, so DeadAfterFrames counts lost answers too.
  ++FramesAnswered;
  if (Counted(Faults.LoseAnswers, requestCode)) return;
  // Faults stack: one answer can take several, each consuming its own counter.
  if (Counted(Faults.ShortData, requestCode) && body.size() > 1) body.pop_back();
  if (Counted(Faults.WrongCode, requestCode))
    body[0] = body[0] == kAnswerDone ? kAnswerData : kAnswerDone;
  std::vector<uint8_t> frame = BuildFrame(body[0], body.data() + 1, body.size() - 1);
  if (Counted(Faults.CorruptSums, requestCode)) frame.back() ^= 0x5A;
  if (Counted(Faults.ShortAnswers, requestCode)) frame.resize(frame.size() - 2);
  output_.insert(output_.end(), frame.begin(), frame.end());
}

std::vector<uint8_t> SimDevice::Carry(uint8_t code, const uint8_t* data, size_t length) {
  const size_t size = memory_.size();
  switch (code) {
    case kCmdTakeAccess: {
      // data[0] is not checked; the three password bytes follow it. A wrong password withdraws
      // access granted earlier.
      if (length != 4) return DeviceError(code, 1);
      const auto expected = EncodePassword(settings_.Password);
      access_ = std::equal(expected.begin(), expected.end(), data + 1);
      return access_ ? std::vector<uint8_t>{kAnswerDone} : DeviceError(code, 16);
    }
    case kCmdReadEeprom: {
      if (length != 3) return DeviceError(code, 1);
      // Address high byte first here, unlike WriteEEPROM; the whole range must lie inside memory.
      const size_t address = size_t(data[0]) << 8 | data[1], count = data[2];
      if (count == 0 || count > 253 || address + count > size) return DeviceError(code, 1);
      std::vector<uint8_t> body{kAnswerMemory, 0x00};
      body.insert(body.end(), memory_.begin() + std::ptrdiff_t(address),
                  memory_.begin() + std::ptrdiff_t(address + count));
      return body;
    }
    case kCmdWriteEeprom: {
      if (length < 3) return DeviceError(code, 1);
      // Address low byte first. Format is checked before access, so a malformed write gets error 1
      // even without access.
      const size_t address = data[0] | size_t(data[1]) << 8, count = data[2];
      if (count == 0 || length != 3 + count) return DeviceError(code, 1);
      if (!access_) return DeviceError(code, 16);
      // Any overlap with the four device-information bytes is refused; SetDeviceInfo changes them.
      const bool touchesInfo = address < kDeviceInfoAddress + 4u && address + count > kDeviceInfoAddress;
      if (address + count > size || touchesInfo) return DeviceError(code, 1);
      std::copy_n(data + 3, count, memory_.begin() + std::ptrdiff_t(address));
      // writes_ advances only while the fault is set, as the && short-circuits; with N=3 every
      // third such write inverts the byte at address+count/2 (the first byte when count is 1).
      if (Faults.CorruptEveryWrite > 0 && ++writes_ % Faults.CorruptEveryWrite == 0)
        memory_[address + count / 2] ^= 0xFF;
      changed_ = true;
      return {kAnswerDone};
    }
    case kCmdAddressTable:
      return {kAnswerTableAddress, uint8_t(TableAddress() >> 8), uint8_t(TableAddress())};
    case kCmdReadKey: {
      if (!key_) return DeviceError(code, kErrorSilent);  // no key at the reader yet
      std::vector<uint8_t> body{kAnswerData};
      body.insert(body.end(), key_->begin(), key_->end());
      // A once-only key answers a single read; later reads get kErrorSilent until a key is
      // presented again.
      if (keyOnce_) key_.reset();
      return body;
    }
    case kCmdRestart:
      if (!access_) return DeviceError(code, 16);
      // Restart drops access, so the configurator must take access again.
      access_ = false;
      voice_.Reset();
      ++Restarts;
      return {kAnswerDone};
    case kCmdVoiceControl: {
      if (length != 3 && length != 4 && length != 8) return DeviceError(code, 1);
      // The leading data byte is skipped; the chip gets the remaining 2, 3 or 7 bytes.
      const auto chip = voice_.Execute(data + 1, length - 1);
      return {kAnswerData, chip[0], chip[1], chip[2]};
    }
    case kCmdVoiceData: {
      // No access check: 32 bytes are stored where entry 5 points, with error 17 if that runs past
      // memory.
      if (length == 33 && data[0] == 0x20) {
        const size_t address = Entry(5);
        if (address + 32 > size) return DeviceError(code, 17);
        std::copy_n(data + 1, 32, memory_.begin() + std::ptrdiff_t(address));
        changed_ = true;
        return {kAnswerDone};
      }
      if (length == 1 && (data[0] == 0xC0 || data[0] == 0x00)) return {kAnswerDone};
      return DeviceError(code, 1);
    }
    default:
      return DeviceError(code, 0);
  }
}

}  // namespace zv::sim
