#pragma once
// The core of the main window's menu "Файл" for settings files, free of any window toolkit:
// the window shows its dialogs and calls these.
#include <string>

#include "model/configuration.h"
#include "model/feedback.h"

namespace zv {

inline const char* const kSettingsFileFilter = "*.dat";  // both dialogs
inline const char* const kSettingsFolderName = "Settings";
inline const char* const kWindowCaptionBase = "Вирел-2 Конфигуратор v5.6";

// The name of a file without its folder; both separators count, as a name may come from either
// platform's dialogs.
std::string FileNameOf(const std::string& path);

// A chosen name without an extension gets `extension` (".dat", ".cap"); any extension is kept.
std::string WithDefaultExtension(const std::string& chosen, const std::string& extension);
// "Сохранить как..": a chosen name without an extension gets ".dat"; any extension is kept.
std::string WithDatExtension(const std::string& chosen);

// The folder `name` inside the executable's folder, created when it is missing; the
// executable's folder when it cannot be.
std::string PrepareFolderBeside(const std::string& executableDir, const std::string& name);

// The folder "Settings" inside the executable's folder, where both dialogs start.
std::string SettingsFolder(const std::string& executableDir);
// The same folder, created when it is missing; the executable's folder when it cannot be.
std::string PrepareSettingsFolder(const std::string& executableDir);

// The main window caption: "Вирел-2 Конфигуратор v5.6 - " and the file name without its folder,
// then " ( stamp )" when ConfigStamp is not empty. UTF-8.
std::string MainWindowCaption(const Configuration& c);
// "Версия ПО: v. 3.12" for the device software version the configuration was programmed into
// or read from; empty while it is not known. UTF-8.
std::string SoftwareVersionText(const Configuration& c);

// Saves to exactly `path` and tells the user ("Ошибка") when the file could not be written.
bool SaveSettings(Configuration& c, const std::string& path, Feedback& feedback);
// What "Сохранить как.." does once its dialog is confirmed: adds ".dat" where needed, then saves
// as SaveSettings does.
bool SaveSettingsAs(Configuration& c, const std::string& chosen, Feedback& feedback);

}  // namespace zv
