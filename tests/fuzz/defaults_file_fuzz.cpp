// Arbitrary bytes as a defaults file. The defaults routine must fill every list within its
// limits; once the integrity value has been written, the file must pass its check; code texts
// and Windows-1251 texts must be handled whatever they hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/code_text.h"
#include "model/defaults_crc.h"
#include "model/defaults_file.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"

namespace {

// __builtin_trap stops at once on a broken rule, and the fuzzer reports that as a crash with this
// input.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Answers every message with Ok, so the integrity check never waits on a user.
class SilentFeedback : public zv::Feedback {
 public:
  zv::MessageAnswer Message(const std::string&, const std::string&, zv::MessageIcon,
                            zv::MessageButtons) override {
    return zv::MessageAnswer::Ok;
  }
};

const std::string& FilePath() {
  // The directory is made once per process with mkdtemp, so every input reuses the same file;
  // failing to make it aborts.
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir + "/ZavIved.ini";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Truncation makes each input replace the last one whole; the temporary stream is closed at the
  // end of the statement, before DefaultsFile reads the path.
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bytes;

  zv::Configuration c;
  zv::DefaultsFile defaults(FilePath());
  zv::SetDefaults(c, defaults);
  Require(c.ReactionList.size() == 7);
  Require(c.SmsProfileList.size() >= 8);
  Require(c.SmsSubstringList.size() <= 49 && c.SmsMessageList.size() <= 49);
  Require(c.IntervalTableList.size() == c.IntervalTextList.size());
  Require(!c.IntervalTableList.empty());
  for (auto& t : c.IntervalTableList) Require(t.Count() >= 1 && t.Count() <= 8);
  Require(c.GeneralEventCount >= 0 && c.GeneralEventCount <= 29);
  // The event list holds the general events plus 16 more, whatever the file says.
  Require(c.EventList.size() == size_t(c.GeneralEventCount) + 16);
  for (size_t i = 0; i < c.CodeDefineList.size(); ++i)
    Require(c.CodeDefineList[i].Code() == int(151 + i));
  Require(c.RemoteCommandList.size() == size_t(c.RemoteCommandCount));
  Require(c.PhoneParamList.size() == size_t(c.PhoneParamCount));
  Require(!c.OperatorProfiles.empty() && c.OperatorProfiles.size() <= 50);

  SilentFeedback feedback;
  // Only a file whose integrity value was actually written is held to pass its check.
  if (defaults.WriteIntegrityValue()) Require(zv::CheckDefaultsCrc(FilePath(), feedback) == 0);

  zv::NamedBlock record;
  zv::ParseCodeText(record, bytes);
  // Any bytes, taken as Windows-1251, must survive a trip through UTF-8 unchanged; the reverse
  // call below has its result discarded and need only return.
  Require(zv::Utf8ToCp1251(zv::Cp1251ToUtf8(bytes)) == bytes);
  zv::Utf8ToCp1251(bytes);
  return 0;
}
