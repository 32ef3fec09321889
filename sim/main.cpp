// virel-sim: the simulated transmitter served on a pseudo-terminal. See sim/README.md.
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "link/clock.h"
#include "sim/pty_server.h"
#include "sim/sim_device.h"

namespace {

// Set by the signal handlers and by "quit". It is read by the standard-input loop and by the
// serving thread through Serve, hence atomic.
std::atomic<bool> stopRequested{false};

// Upper bound for --memory-size: 1 MiB.
constexpr long kMaxMemorySize = 1L << 20;
// Upper bound for "burst": 16 MiB.
constexpr long kMaxBurst = 16L << 20;

// Only stores to the atomic flag; the loops notice it within their 100 ms polls.
void OnSignal(int) { stopRequested = true; }

// Printed for --help, and after an unknown or incomplete option.
const char* const kUsage = R"(usage: virel-sim [options]
  --link PATH            also reach the terminal through a symbolic link at PATH
  --memory FILE          keep the device memory in FILE between runs
  --password DIGITS      engineer password (default: empty); visible to other users in the
                         process list, so prefer --password-file on a shared machine
  --password-file FILE   read the engineer password from the first line of FILE
  --type N --level N     device type code and software level (default 0x31, 14)
  --version MAJ.MIN      device software version (default 5.6)
  --memory-size N        memory size in bytes (default 98304, 8192 to 1048576)
  --baud N               pace bytes at N baud, 10 bit times each (default: no pacing)
  --turnaround N         with --baud: answers start N character times after the request
  --key HEX              a touch-memory key (12 hex digits) is at the reader
  --key-once HEX         the same key, taken away after its first read
  --user N:FLAGS[:KEY[:PASSWORD]]   seed user slot N (1..32): flags byte, key (12 hex digits),
                         password bytes (6 hex digits, as the device keeps them); repeatable
  --voice-id N           voice chip device ID (default 0xC0: last row 1215)
  --row-ms N             voice chip time per row in ms (default 125)
  --dial-up              a GSM modem in front of the device (loader's remote mode)
  --sim-pin DIGITS       the modem's SIM asks for this PIN
  --dial connect|busy|no-carrier|error|silent   outcome of dialling (default connect)
  --sim-puk              the modem's SIM wants its PUK
  --pin-tries N          wrong PINs after which the SIM wants its PUK
  --connect-ms N         "CONNECT" comes N ms after "+WIND: 2"
  --no-ath-answer        the modem does not answer "ath"
  --program FILE         write the boot loader's program memory to FILE at exit
  --boot-trace FILE      write every boot frame received (hex, one a line) to FILE at exit
Boot loader faults: --lose-boot N  --boot-corrupt N  --boot-wrong-ack N
  --boot-misaligned-ack N  --boot-late N [--boot-late-ms N]  --erase-ms N
  --boot-silent-after N  --no-finish-answer  --boot-noise N
Faults (counted ones apply to --fault-command only, when given):
  --fault-command N  --lose N  --short N  --corrupt N  --busy N  --short-data N
  --wrong-code N  --error CMD:CODE  --dead-after N  --drop-carrier-after N
  --corrupt-every-write N
  --voice-errors N  --voice-error-after N (status reads)  --voice-never-powers
  --voice-never-finishes
Every voice-chip operation but status reads is traced on standard error ("voice: erase 16..40").
Numbers may be decimal or 0x-hex. Commands on standard input: "key HEX", "keyonce HEX",
"nokey", "user N FLAGS [KEY [PASSWORD]]", "info TYPE LEVEL MAJ MIN", "say TEXT" and "burst N"
(the modem talks on its own while AT-command mode is on), "quit".
)";

// strtol with base 0 takes decimal, 0x-hex and a leading 0 as octal: "010" gives 8. It also skips
// leading whitespace and accepts a sign. Empty text, trailing characters and out-of-range values
// are rejected.
bool ParseNumber(const std::string& text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0' && errno == 0;
}

// The text must hold exactly two digits per byte. Each pair is parsed with a "0x" prefix: "1A"
// becomes "0x1A", which is 26.
bool ParseHexBytes(const std::string& hex, uint8_t* out, size_t count) {
  if (hex.size() != 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    long v = 0;
    if (!ParseNumber("0x" + hex.substr(2 * i, 2), v)) return false;
    out[i] = uint8_t(v);
  }
  return true;
}

// Six bytes, so exactly 12 hex digits.
bool ParseKey(const std::string& hex, std::array<uint8_t, 6>& key) {
  return ParseHexBytes(hex, key.data(), key.size());
}

// One user slot: N FLAGS [KEY [PASSWORD]]; a missing key is zeros, a missing password FF FF FF.
bool SeedUser(const std::vector<std::string>& words, zv::sim::SimDevice& device) {
  // Flags must fit a byte. The slot number is range-checked only by device.SeedUser, whose result
  // is returned.
  long number = 0, flags = 0;
  std::array<uint8_t, 6> key{};
  std::array<uint8_t, 3> password{0xFF, 0xFF, 0xFF};
  if (words.size() < 2 || words.size() > 4 || !ParseNumber(words[0], number) ||
      !ParseNumber(words[1], flags) || flags < 0 || flags > 255)
    return false;
  if (words.size() > 2 && !ParseKey(words[2], key)) return false;
  if (words.size() > 3 && !ParseHexBytes(words[3], password.data(), password.size())) return false;
  return device.SeedUser(int(number), uint8_t(flags), key, password);
}

// getline drops a trailing empty part but keeps inner ones. "1::AB" gives {"1", "", "AB"}; the
// empty key then fails ParseKey, because 0 digits is not 12.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// A file that failed to open leaves the stream failed, so the flush result reports that too.
bool WriteProgram(const std::string& path, const std::vector<uint8_t>& program) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(program.data()), std::streamsize(program.size()));
  return bool(out.flush());
}

// One frame a line, as hex bytes separated by spaces.
bool WriteTrace(const std::string& path, const std::vector<std::vector<uint8_t>>& frames) {
  // Each byte is two uppercase hex digits; hex[4] holds them plus the terminator.
  std::ofstream out(path, std::ios::trunc);
  for (const auto& frame : frames) {
    for (size_t i = 0; i < frame.size(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", frame[i]);
      out << (i ? " " : "") << hex;
    }
    out << "\n";
  }
  return bool(out.flush());
}

// Runs one line of the standard-input control language on the device.
void Command(const std::string& line, zv::sim::SimDevice& device) {
  // The verb is the first word. An empty line does nothing, and any other unknown verb prints the
  // command list.
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "key" || verb == "keyonce") {
    std::string hex;
    words >> hex;
    std::array<uint8_t, 6> key{};
    if (ParseKey(hex, key)) {
      if (verb == "key")
        device.PresentKey(key);
      else
        device.PresentKeyOnce(key);
      std::cout << "key presented" << std::endl;
    } else {
      std::cout << "key needs 12 hex digits" << std::endl;
    }
  } else if (verb == "nokey") {
    device.RemoveKey();
    std::cout << "key removed" << std::endl;
  } else if (verb == "user") {
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    std::cout << (SeedUser(fields, device) ? "user set" : "user N FLAGS [KEY [PASSWORD]]")
              << std::endl;
  } else if (verb == "info") {
    // Bytes in order: type, level, major, minor, each cut to 8 bits (0x131 becomes 0x31). A short
    // or bad line prints the usage before SetDeviceInfo runs, so the device is left unchanged.
    std::array<uint8_t, 4> info{};
    for (auto& b : info) {
      std::string w;
      long v = 0;
      if (!(words >> w) || !ParseNumber(w, v)) {
        std::cout << "info TYPE LEVEL MAJ MIN" << std::endl;
        return;
      }
      b = uint8_t(v);
    }
    device.SetDeviceInfo(info);
    std::cout << "device information set" << std::endl;
  } else if (verb == "say" || verb == "burst") {
    // The modem talks on its own: one line, or a burst of N bytes of text lines.
    std::string rest;
    // The rest of the line after leading blanks is the text for "say", or the byte count for
    // "burst".
    std::getline(words >> std::ws, rest);
    long count = 0;
    if (verb == "burst" && (!ParseNumber(rest, count) || count <= 0 || count > kMaxBurst)) {
      std::cout << "burst needs a byte count from 1 to " << kMaxBurst << std::endl;
    } else if (verb == "say" ? device.ModemSays(rest) : device.ModemBurst(size_t(count))) {
      std::cout << "the modem has spoken" << std::endl;
    } else {
      std::cout << "the modem is not on the line (AT-command mode is off)" << std::endl;
    }
  } else if (verb == "quit") {
    // Ends the input loop and, through the shared flag, the serving thread.
    stopRequested = true;
  } else if (!verb.empty()) {
    std::cout << "commands: key HEX, keyonce HEX, nokey, user N FLAGS [KEY [PASSWORD]], "
                 "info TYPE LEVEL MAJ MIN, say TEXT, burst N, quit"
              << std::endl;
  }
}

}  // namespace

// Parses the arguments, validates every option and builds the device. It then opens the
// pseudo-terminal and optional link, and serves on a thread while this thread runs standard-input
// commands. Once stopped, it saves memory, writes the program and trace files and removes the
// link.
int main(int argc, char** argv) {
  using namespace zv::sim;
  std::map<std::string, std::string> options;
  std::vector<std::string> userSeeds;
  // These options take no value. Every other option takes the next argument.
  std::map<std::string, bool> flags{{"--dial-up", false},
                                    {"--sim-puk", false},
                                    {"--no-ath-answer", false},
                                    {"--voice-never-powers", false},
                                    {"--voice-never-finishes", false},
                                    {"--no-finish-answer", false}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // Flags are matched before anything else.
    if (flags.count(arg)) {
      flags[arg] = true;
    } else if (arg == "--user" && i + 1 < argc) {
      userSeeds.push_back(argv[++i]);
    } else if (arg.rfind("--", 0) == 0 && i + 1 < argc) {
      options[arg] = argv[++i];
    } else {
      std::cerr << "virel-sim: unknown or incomplete option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  SimSettings settings;
  FaultPlan faults;
  // Set only by --type, --level or --version. It starts from the default DeviceInfo, so fields not
  // given keep their defaults.
  std::optional<std::array<uint8_t, 4>> info;
  std::optional<std::array<uint8_t, 6>> key;
  bool keyOnce = false;
  long voiceId = -1, rowMs = -1, voiceErrors = 0, voiceErrorAfter = -1, baud = 0, turnaround = 0;
  std::string linkPath, memoryPath, programPath, tracePath;
  BootFaults bootFaults;
  // An absent option leaves the target untouched and counts as success.
  auto number = [&](const std::string& name, long& target) {
    if (!options.count(name)) return true;
    if (ParseNumber(options[name], target)) return true;
    std::cerr << "virel-sim: " << name << " needs a number\n";
    return false;
  };
  // Failures accumulate in ok, so every bad option is reported before the exit with 2. Options are
  // processed in the map's sorted name order, not command-line order. For example, "--key-once"
  // sorts after "--key" and wins when both are given.
  bool ok = true;
  for (const auto& [name, value] : options) {
    long v = 0;
    if (name == "--link") {
      linkPath = value;
    } else if (name == "--memory") {
      memoryPath = value;
    } else if (name == "--program") {
      programPath = value;
    } else if (name == "--boot-trace") {
      tracePath = value;
    } else if (name == "--password" || name == "--password-file") {
      // A CR before the newline is dropped, for files with CRLF line ends. The result may be
      // empty, and a rejected password still leads to exit 2.
      std::string password = value;
      if (name == "--password-file") {
        std::ifstream in(value);
        if (!in || !std::getline(in, password)) {
          std::cerr << "virel-sim: cannot read the password from " << value << "\n";
          ok = false;
          continue;
        }
        if (!password.empty() && password.back() == '\r') password.pop_back();
      }
      if (password.find_first_not_of("0123456789") != std::string::npos || password.size() > 6) {
        std::cerr << "virel-sim: the engineer password is at most 6 digits\n";
        ok = false;
      }
      settings.Password = password;
    } else if (name == "--type" || name == "--level") {
      // Index 0 is the type, 1 the level; 2 and 3 below hold major and minor.
      if (!(ok &= number(name, v))) continue;
      if (!info) info = settings.DeviceInfo;
      (*info)[name == "--type" ? 0 : 1] = uint8_t(v);
    } else if (name == "--version") {
      unsigned major = 0, minor = 0;
      // "5.6" fills both parts, while "5" fails. Each part is cut to a byte.
      if (std::sscanf(value.c_str(), "%u.%u", &major, &minor) != 2) {
        std::cerr << "virel-sim: --version takes MAJ.MIN\n";
        ok = false;
        continue;
      }
      if (!info) info = settings.DeviceInfo;
      (*info)[2] = uint8_t(major);
      (*info)[3] = uint8_t(minor);
    } else if (name == "--memory-size") {
      if (!(ok &= number(name, v))) continue;
      // Only the upper bound and negative values are checked here.
      if (v < 0 || v > kMaxMemorySize) {
        std::cerr << "virel-sim: --memory-size takes a number of bytes up to " << kMaxMemorySize << "\n";
        ok = false;
        continue;
      }
      settings.MemorySize = size_t(v);
    } else if (name == "--baud") {
      // Passed to the server as uint32_t; 0 means no pacing.
      ok &= number(name, baud);
    } else if (name == "--turnaround") {
      if (!(ok &= number(name, turnaround))) continue;
      if (turnaround < 0 || turnaround > 10000) {
        std::cerr << "virel-sim: --turnaround takes 0 to 10000 character times\n";
        ok = false;
      }
    } else if (name == "--key" || name == "--key-once") {
      std::array<uint8_t, 6> k{};
      // When both key options are given, the one processed last decides the key and the once-only
      // mode.
      if (ParseKey(value, k)) {
        key = k;
        keyOnce = name == "--key-once";
      } else {
        std::cerr << "virel-sim: " << name << " takes 12 hex digits\n";
        ok = false;
      }
    } else if (name == "--voice-id") {
      ok &= number(name, voiceId);
    } else if (name == "--row-ms") {
      ok &= number(name, rowMs);
    } else if (name == "--sim-pin") {
      settings.Modem.SimPin = value;
    } else if (name == "--dial") {
      static const std::map<std::string, DialOutcome> outcomes{
          {"connect", DialOutcome::Connect}, {"busy", DialOutcome::Busy},
          {"no-carrier", DialOutcome::NoCarrier}, {"error", DialOutcome::Error},
          {"silent", DialOutcome::Silent}};
      if (outcomes.count(value)) {
        settings.Modem.Dial = outcomes.at(value);
      } else {
        std::cerr << "virel-sim: --dial takes connect, busy, no-carrier, error or silent\n";
        ok = false;
      }
    } else if (name == "--error") {
      // "0x21:5" gives command 33 and code 5; the code is cut to a byte.
      long command = 0, code = 0;
      const auto colon = value.find(':');
      if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), command) ||
          !ParseNumber(value.substr(colon + 1), code)) {
        std::cerr << "virel-sim: --error takes CMD:CODE\n";
        ok = false;
        continue;
      }
      faults.ErrorCommand = int(command);
      faults.ErrorCode = uint8_t(code);
    } else {
      // Maps each counted fault option to an int member of FaultPlan, assigned through
      // faults.*member.
      static const std::map<std::string, int FaultPlan::*> counted{
          {"--fault-command", &FaultPlan::Command}, {"--lose", &FaultPlan::LoseAnswers},
          {"--short", &FaultPlan::ShortAnswers},    {"--corrupt", &FaultPlan::CorruptSums},
          {"--busy", &FaultPlan::BusyAnswers},      {"--short-data", &FaultPlan::ShortData},
          {"--wrong-code", &FaultPlan::WrongCode},  {"--dead-after", &FaultPlan::DeadAfterFrames},
          {"--drop-carrier-after", &FaultPlan::DropCarrierAfterBlocks},
          {"--corrupt-every-write", &FaultPlan::CorruptEveryWrite}};
      static const std::map<std::string, int BootFaults::*> bootCounted{
          {"--lose-boot", &BootFaults::LoseAnswers},
          {"--boot-corrupt", &BootFaults::CorruptAnswers},
          {"--boot-wrong-ack", &BootFaults::WrongAddressAcks},
          {"--boot-misaligned-ack", &BootFaults::MisalignedAcks},
          {"--boot-late", &BootFaults::LateAcks},
          {"--boot-silent-after", &BootFaults::SilentAfterBlocks},
          {"--boot-noise", &BootFaults::NoisyAnswers}};
      if (counted.count(name)) {
        if ((ok &= number(name, v))) faults.*counted.at(name) = int(v);
      } else if (bootCounted.count(name)) {
        if ((ok &= number(name, v))) bootFaults.*bootCounted.at(name) = int(v);
      } else if (name == "--boot-late-ms" || name == "--erase-ms") {
        // The conditional picks which of the two members receives the value.
        if ((ok &= number(name, v)))
          (name == "--erase-ms" ? bootFaults.EraseMs : bootFaults.LateAckMs) = uint32_t(v);
      } else if (name == "--pin-tries") {
        if ((ok &= number(name, v))) settings.Modem.PinTries = int(v);
      } else if (name == "--connect-ms") {
        if ((ok &= number(name, v))) settings.Modem.ConnectMs = uint32_t(v);
      } else if (name == "--voice-errors") {
        ok &= number(name, voiceErrors);
      } else if (name == "--voice-error-after") {
        ok &= number(name, voiceErrorAfter);
      } else {
        // Exits at once, before options later in sorted order are checked.
        std::cerr << "virel-sim: unknown option " << name << "\n" << kUsage;
        return 2;
      }
    }
  }
  if (!ok) return 2;
  // Flags are applied after all valued options.
  settings.DialUpModem = flags["--dial-up"];
  settings.Modem.SimBlocked = flags["--sim-puk"];
  settings.Modem.AnswerHangUp = !flags["--no-ath-answer"];
  bootFaults.NoFinishAnswer = flags["--no-finish-answer"];

  SimDevice device(zv::SystemClock(), settings);
  std::string error;
  // A missing memory file is not an error: the device starts fresh. A file that exists but fails
  // to load exits 1.
  if (!memoryPath.empty() && ::access(memoryPath.c_str(), F_OK) == 0 &&
      !device.LoadMemory(memoryPath, error)) {
    std::cerr << "virel-sim: " << error << "\n";
    return 1;
  }
  // Explicit device information, key and user seeds are applied after the memory file is loaded.
  if (info) device.SetDeviceInfo(*info);
  if (key) keyOnce ? device.PresentKeyOnce(*key) : device.PresentKey(*key);
  // Seeds apply in command-line order; any bad one exits 2.
  for (const std::string& seed : userSeeds) {
    if (!SeedUser(Split(seed, ':'), device)) {
      std::cerr << "virel-sim: --user takes N:FLAGS[:KEY[:PASSWORD]] with N 1..32\n";
      return 2;
    }
  }
  // −1 leaves the chip's own default; voiceErrorAfter is passed through even at −1.
  if (voiceId >= 0) device.Voice().DeviceId = uint8_t(voiceId);
  if (rowMs >= 0) device.Voice().RowMs = uint32_t(rowMs);
  device.Voice().CommandErrors = int(voiceErrors);
  device.Voice().ErrorAfterStatusReads = int(voiceErrorAfter);
  device.Voice().NeverPowers = flags["--voice-never-powers"];
  device.Voice().NeverFinishes = flags["--voice-never-finishes"];
  device.Voice().Trace = [](const std::string& op) { std::cerr << "voice: " << op << std::endl; };
  device.Boot().Faults = bootFaults;
  // Boot frames are collected only when a trace file will be written.
  device.Boot().KeepTrace = !tracePath.empty();
  device.Faults = faults;

  PtyServer server(device);
  server.PaceBaud = uint32_t(baud);
  server.TurnaroundChars = uint32_t(turnaround);
  // Failing to open the pseudo-terminal exits 1, before any link is made.
  if (!server.Open(error)) {
    std::cerr << "virel-sim: " << error << "\n";
    return 1;
  }
  if (!linkPath.empty()) {
    // Only a previous link is replaced; anything else at that path is left alone.
    struct stat st {};
    // lstat examines the link itself, so even a dangling link is recognised and replaced. Anything
    // else there ends the run before it is touched.
    if (::lstat(linkPath.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) {
        std::cerr << "virel-sim: " << linkPath << " exists and is not a symbolic link\n";
        return 1;
      }
      ::unlink(linkPath.c_str());
    }
    if (::symlink(server.Path().c_str(), linkPath.c_str()) != 0) {
      std::cerr << "virel-sim: cannot link " << linkPath << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  // The terminal's path is the first line on standard output; command replies follow it.
  std::cout << server.Path() << std::endl;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  // A background read then fails instead of stopping the process, and the read-failure branch
  // below takes over.
  std::signal(SIGTTIN, SIG_IGN);  // in a background job standard input simply gives nothing

  // Saves only when a memory file is set and the memory changed. MarkSaved after success keeps
  // unchanged memory from being rewritten on the next call.
  auto save = [&] {
    if (memoryPath.empty() || !device.MemoryChanged()) return;
    std::string saveError;
    if (device.SaveMemory(memoryPath, saveError))
      device.MarkSaved();
    else
      std::cerr << "virel-sim: " << saveError << "\n";
  };
  // Serve receives the stop flag and the save callback; everything it captures outlives the
  // thread, because join comes before the return.
  std::thread serving([&] { server.Serve(stopRequested, save); });

  // Standard input carries control commands; it may also be closed or a file.
  std::string pendingLine;
  // The 100 ms poll time-out rechecks the stop flag even when no input arrives.
  while (!stopRequested) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char chunk[256];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // End of input or a read error: a 100 ms sleep loop (poll with no descriptors) waits for a
    // signal.
    if (n <= 0) {  // no more commands: keep serving until a signal
      while (!stopRequested) ::poll(nullptr, 0, 100);
      break;
    }
    // Partial lines wait in pendingLine, and a last line without a newline never runs. Each
    // complete line runs under DeviceLock, so it cannot interleave with the serving thread's use
    // of the device.
    pendingLine.append(chunk, size_t(n));
    for (size_t end; (end = pendingLine.find('\n')) != std::string::npos;) {
      const std::string line = pendingLine.substr(0, end);
      pendingLine.erase(0, end + 1);
      std::lock_guard<std::mutex> lock(server.DeviceLock());
      Command(line, device);
    }
  }
  // The thread is joined before the final save, so no further access overlaps it.
  serving.join();
  {
    std::lock_guard<std::mutex> lock(server.DeviceLock());
    save();
  }
  // The program and the trace are written once, after serving has ended.
  if (!programPath.empty() || !tracePath.empty()) {
    std::lock_guard<std::mutex> lock(server.DeviceLock());
    if (!programPath.empty() && !WriteProgram(programPath, device.Boot().Program()))
      std::cerr << "virel-sim: " << programPath << ": cannot be written\n";
    if (!tracePath.empty() && !WriteTrace(tracePath, device.Boot().Trace))
      std::cerr << "virel-sim: " << tracePath << ": cannot be written\n";
  }
  // Remove the link only while it still points at this simulator's terminal.
  if (!linkPath.empty()) {
    // readlink does not terminate the string, so the returned length bounds the comparison.
    char target[512];
    const ssize_t length = ::readlink(linkPath.c_str(), target, sizeof target - 1);
    // A link that now points elsewhere is left in place.
    if (length > 0 && std::string(target, size_t(length)) == server.Path()) ::unlink(linkPath.c_str());
  }
  return 0;
}
