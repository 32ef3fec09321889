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

  // "Другой" (number 0) and every section 1..49 whose "Name" is not "null". Erases section "0"
  // and rewrites the integrity value first; a missing file is not created.
  std::vector<NamedEntry> LoadOperatorProfiles() const;
  struct OperatorNumbers { std::string ServNum, OutNum, InbNum; };
  OperatorNumbers ReadOperatorProfile(int profile) const;
  // Writes the four keys and the new integrity value in one rewrite of the file. A call made
  // while another is running (a re-entrant call) does nothing and returns false.
  bool SaveOperatorProfile(int profile, const std::string& name, const OperatorNumbers& numbers);

  // Replaces both interval lists by the built-in entry 0 followed by the file's tables.
  void LoadIntervalTables(Configuration& c) const;
  void LoadReactions(Configuration& c) const;  // replaces ReactionList (7 entries)
  // Appends the template events (at most 29), sets GeneralEventCount and returns it. With
  // `insert` template event N (N >= firstNumber) is inserted at position N - 1 instead
  // (upgrade of an older settings file).
  int LoadTemplateEvents(Configuration& c, bool insert = false, int firstNumber = 1) const;
  void LoadSmsTemplates(Configuration& c) const;  // replaces the three SMS lists
  void LoadCodeDefines(Configuration& c) const;   // replaces CodeDefineList
  // Replaces RemoteCommandList / PhoneParamList by one blank record per "Command" / "Control"
  // entry, fills RemoteCommandEntries / PhoneParamEntries and the two counts.
  void LoadRemoteEntries(Configuration& c) const;

  // The engineer access password default ("AccessPassword" under "Settings"), kept out of code.
  std::string DefaultAccessPassword() const;

 private:
  std::string path_;
  bool saving_ = false;
};

}  // namespace zv
