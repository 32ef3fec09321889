#pragma once
// Access to the defaults file ZavIved.ini (Windows-1251 INI): the loaders that fill the
// configuration's lists, the operator profiles, and the writes that keep its integrity value.
// The file is opened anew for each step and closed after it; a missing file reads as empty.
#include <string>
#include <vector>

#include "model/configuration.h"

namespace zv {

class DefaultsFile {
 public:
  explicit DefaultsFile(std::string path);
  const std::string& Path() const { return path_; }

  // Profile-string access: section and key names compare without case, values are trimmed,
  // a missing key gives `def`.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  long ReadInt(const std::string& section, const std::string& key, long def) const;
  // Writes one key and keeps the rest of the file; false when the file cannot be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool EraseSection(const std::string& section);
  // Recomputes the integrity value and stores it under "$CRC" / "$CRC".
  bool WriteIntegrityValue();

  std::vector<NamedEntry> LoadOperatorProfiles();  // erases section "0", then rewrites $CRC
  struct OperatorNumbers { std::string ServNum, OutNum, InbNum; };
  OperatorNumbers ReadOperatorProfile(int profile) const;
  bool SaveOperatorProfile(int profile, const std::string& name, const OperatorNumbers& numbers);

  void LoadIntervalTables(Configuration& c) const;  // appends after entry 0
  void LoadReactions(Configuration& c) const;
  // Appends the template events (at most 29) and returns their count; with `insert` template
  // event N is inserted at position N - 1 instead (upgrade of an older settings file).
  int LoadTemplateEvents(Configuration& c, bool insert = false) const;
  void LoadSmsTemplates(Configuration& c) const;
  void LoadCodeDefines(Configuration& c) const;
  void LoadRemoteEntries(Configuration& c) const;

  // The engineer access password default ("AccessPassword" under "Settings"), kept out of code.
  std::string DefaultAccessPassword() const;

 private:
  std::string path_;
  bool saving_ = false;
};

}  // namespace zv
