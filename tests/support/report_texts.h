#pragma once
// What a configuration report must say, and what it must keep back, for a configuration: the
// texts a reader looks for (destinations and phones, events with the names of their
// destinations, users, loop kinds) and the secrets (passwords, the SIM PIN, key codes). Texts
// are UTF-8.
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/defaults_file.h"
#include "model/event_routing.h"
#include "model/loop_events.h"
#include "model/set_defaults.h"
#include "model/text_1251.h"
#include "model/user_rules.h"
#include "report/report.h"
#include "support/rich_configuration.h"

namespace zv::test {

inline DefaultsFile BuiltDefaultsFile() {
  const char* dir = std::getenv("ZV_BINARY_DIR");
  return DefaultsFile(std::string(dir ? dir : ".") + "/ZavIved.ini");
}

// The rich round-trip configuration over the delivered defaults.
inline Configuration RichReportConfiguration() {
  Configuration c;
  SetDefaults(c, BuiltDefaultsFile());
  FillRichConfiguration(c);
  return c;
}

// Words separated by any white space, as a text extracted from a PDF gives them.
inline std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// Runs of white space made one space, so that a text wrapped in a cell reads as one line.
inline std::string OneLine(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Texts every report of `c` holds (each a run of words).
inline std::vector<std::string> ExpectedReportTexts(const Configuration& c) {
  std::vector<std::string> texts;
  for (const DestinationRec& d : c.DestinationList) {
    texts.push_back(Cp1251ToUtf8(d.Name));
    for (const PhoneRec& p : d.Phones) {
      texts.push_back(Cp1251ToUtf8(p.Name));
      if (!p.Dial.empty()) texts.push_back(Cp1251ToUtf8(p.Dial));
    }
  }
  for (const EventRec& e : c.EventList) {
    std::string routed;
    for (int d = 0; d < RoutableDestinations(c); ++d)
      if (e.DestMask() & DestinationBit(d))
        routed += (routed.empty() ? "" : ", ") + Cp1251ToUtf8(c.DestinationList[size_t(d)].Name);
    // The routing column follows the name's row; both are looked for on their own.
    texts.push_back(OneLine(Cp1251ToUtf8(e.Name)));
    if (!routed.empty()) texts.push_back(routed);
  }
  for (const UserRec& u : c.UserRecList) texts.push_back(UserDisplayName(u.UserNumber()));
  for (int k = 0; k < kLoopCount; ++k) texts.push_back(LoopKindText(KindOfLoop(c, k)).substr(2));
  return texts;
}

// All texts of a report, captions and headers included, one a line.
inline std::string ReportText(const Report& report) {
  std::string text = report.Title + "\n";
  for (const ReportSection& s : report.Sections) {
    text += s.Title + "\n";
    for (const ReportTable& t : s.Tables) {
      text += t.Caption + "\n";
      for (const std::string& h : t.Header) text += h + "\n";
      for (const auto& row : t.Rows)
        for (const std::string& cell : row) text += cell + "\n";
    }
  }
  return text;
}

// Every secret `c` holds, as the report would print it in the clear; a secret that the report
// shows anyway as another value (a zone numbered like a password) cannot tell and is left out.
inline std::vector<std::string> ReportSecrets(const Configuration& c) {
  Configuration withoutSecrets = c;
  std::vector<std::string> secrets = {Cp1251ToUtf8(c.PinCode), Cp1251ToUtf8(c.AccessPassword)};
  withoutSecrets.PinCode.clear();
  withoutSecrets.AccessPassword.clear();
  for (UserRec& u : withoutSecrets.UserRecList) {
    if (!u.Name.empty()) secrets.push_back(Cp1251ToUtf8(u.Name));
    if (u.KeyPresent()) secrets.push_back(KeyCodeText(u));
    u.Name.clear();
    u.KeyPresent() = 0;
  }
  for (RemoteCtrlRec& r : withoutSecrets.RemoteCommandList) {
    if (!r.Name.empty()) secrets.push_back(Cp1251ToUtf8(r.Name));
    r.Name.clear();
  }
  const std::set<std::string> shownAnyway = Words(ReportText(BuildReport(withoutSecrets, {"", "", true})));
  std::erase_if(secrets, [&](const std::string& s) { return s.empty() || shownAnyway.count(s); });
  return secrets;
}

}  // namespace zv::test
