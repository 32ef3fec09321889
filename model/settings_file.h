#pragma once
// The settings file (.dat): version 3 is written; versions 3, 2 and header-less files are read.
#include <istream>
#include <string>

#include "model/configuration.h"
#include "model/defaults_file.h"
#include "model/feedback.h"

namespace zv {

// Messages of the reader (UTF-8, shown with the caption "Ошибка").
inline const char* const kSettingsWrongVersion =
    "Файл создан другой версией программы,\r\nи не может быть открыт";
inline const char* const kSettingsForeignFile =
    "Невозможно открыть файл созданный в конфигураторе Травен исп5.";
inline const char* const kSettingsCannotOpen = "Невозможно открыть файл\r\n";    // + path
inline const char* const kSettingsCannotSave = "Невозможно сохранить файл\r\n";  // + path, reason

// The bytes of the file for a configuration. False with a reason in `error` when a text is
// longer than 255 bytes or a list holds more than 255 records: their length byte cannot hold
// them, and cutting would lose data silently.
bool EncodeSettingsFile(const Configuration& c, std::string& bytes, std::string& error);

// Writes through a temporary file beside the target, renamed into place, so a failed save
// never destroys the previous file. On success `CurrentFileName` becomes the path; on failure
// nothing changes and `error` holds the whole message for the user.
bool SaveSettingsFile(Configuration& c, const std::string& path, std::string& error);

// How opening a settings file ended.
enum class SettingsFileStatus {
  Read,          // the configuration holds the file
  Missing,       // there is no such file
  Damaged,       // unreadable, empty, cut short or no settings file at all
  OtherVersion,  // a version byte this configurator does not know
  Foreign,       // a whole settings file without "_block8": not one of this configurator's
};

// "Файл <name> повреждён или не является файлом настроек.", the name without its folder.
std::string DamagedSettingsFileMessage(const std::string& path);

// Reads the file into a configuration of its own and tells the user about any failure
// ("Ошибка"). Read: `c` holds the file. Foreign: `c` holds the defaults, as such a file always
// leaves them. Anything else leaves `c` exactly as it was.
SettingsFileStatus OpenSettingsFile(Configuration& c, const DefaultsFile& defaults,
                                    const std::string& path, Feedback& feedback);

// The reading itself, from any stream (the open operation and the fuzz harness use it); it
// starts with SetDefaults. `c` is meaningful only when the result is Read or Foreign. `path`
// becomes `CurrentFileName`.
SettingsFileStatus ReadSettingsFile(Configuration& c, const DefaultsFile& defaults,
                                    std::istream& in, const std::string& path);

}  // namespace zv
