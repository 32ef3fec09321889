/*
 * Implements the sms command. TEXT is converted from UTF-8 to Windows-1251 and refused unless it
 * converts back unchanged. A configuration is then taken from --config or built from the defaults.
 * The template is either compiled with CompileTemplate and printed as hex bytes, or expanded with
 * ExpandTemplate and printed back in UTF-8. Problems with TEXT are found before any file is read.
 */
#include "cli/sms_command.h"

#include <cstdio>
#include <iostream>

#include "cli/arguments.h"
#include "cli/defaults_option.h"
#include "cli/stderr_feedback.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"
#include "model/sms_template.h"
#include "model/text_1251.h"

namespace zv::cli {
namespace {

constexpr OptionSpec kConfigOption{"--config", true};
constexpr OptionSpec kRestoreOption{"--restore", false};

// Two uppercase hex digits per byte, separated by single spaces: {0x41, 0xFF} gives "41 FF", and
// an empty vector gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", b);
    if (!out.empty()) out += ' ';
    out += two;
  }
  return out;
}

int RunSms(const Args& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseArgs(args, {kConfigOption, kRestoreOption, kDefaultsOption}, parsed, error))
    return UsageError(kSmsCommand, error);
  if (parsed.Positionals.size() != 2) return UsageError(kSmsCommand);
  const std::string& action = parsed.Positionals[0];
  // The first positional is the action and must be compile or expand.
  const bool compile = action == "compile";
  if (!compile && action != "expand")
    return UsageError(kSmsCommand, "'" + action + "' is neither compile nor expand");
  // --restore only affects expand, so giving it with compile is a usage error rather than being
  // ignored.
  if (compile && parsed.Has(kRestoreOption.Name))
    return UsageError(kSmsCommand, "--restore belongs to expand");

  // Templates are Windows-1251: a character the code page lacks would silently become "?".
  const std::string& utf8 = parsed.Positionals[1];
  const std::string text = Utf8ToCp1251(utf8);
  // Any difference after the round trip is taken to mean TEXT has no Windows-1251 form, and the
  // run fails before the defaults or any settings file is read.
  if (Cp1251ToUtf8(text) != utf8) {
    std::cerr << "sms: TEXT holds characters that Windows-1251 has not (or is not UTF-8)\n";
    return kExitFailure;
  }

  StderrFeedback feedback;
  const std::optional<DefaultsFile> found = CheckedDefaults(parsed, feedback);
  if (!found) return kExitFailure;
  const DefaultsFile& defaults = *found;
  Configuration c;
  // With --config the file must open with status Read; without it the configuration is built from
  // the defaults alone.
  if (const auto config = parsed.Value(kConfigOption.Name)) {
    if (OpenSettingsFile(c, defaults, *config, feedback) != SettingsFileStatus::Read)
      return kExitFailure;
  } else {
    SetDefaults(c, defaults);
  }
  // This is only a warning, and the output is still printed. The limit counts Windows-1251 bytes,
  // one per character, so a text of exactly kMaxTemplateLength bytes already draws it.
  if (text.size() >= kMaxTemplateLength)
    std::cerr << "sms: the text is " << text.size() << " characters long; from "
              << kMaxTemplateLength << " on a template is not compiled and the device gets an "
              << "empty message\n";

  if (compile)
    std::cout << Hex(CompileTemplate(text, c)) << "\n";
  else
    std::cout << Cp1251ToUtf8(ExpandTemplate(text, parsed.Has(kRestoreOption.Name) ? 1 : 0, c))
              << "\n";
  return std::cout.flush() ? kExitOk : kExitFailure;
}

}  // namespace

const CliCommand kSmsCommand = {
    "sms", "compile|expand [--config FILE.dat] [--restore] [--defaults FILE] [--] TEXT",
    "compile an SMS template to device bytes, or show its sample text", RunSms,
    "TEXT is a template in UTF-8, such as \"Тревога %(insEvZone)\"; it is taken as Windows-1251,\n"
    "the code page of the device.\n"
    "  compile  prints the bytes the device gets, in hex, ending in FF\n"
    "  expand   prints the sample text the SMS editor shows\n\n"
    "  --config FILE.dat  the settings file whose substrings (%s[n]) the template refers to\n"
    "                     (default: the configuration of \"Новый\")\n"
    "  --restore          expand: the text of the event's restoration instead of the event\n"
    "  --defaults FILE    the defaults file (default: the one the window program uses)\n"
    "  --                 ends the options, for a TEXT that begins with '-'\n\n"
    "exit code: 0 printed, 1 a file cannot be read or TEXT has no Windows-1251 form,\n"
    "2 wrong usage"};

}  // namespace zv::cli
