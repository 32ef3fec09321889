// libFuzzer harness for the settings-file reader: any bytes must open without a crash, a hang or
// a read past their end, and whatever was read must save and open again to the same bytes.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/defaults_file.h"
#include "model/settings_file.h"
#include "model/text_1251.h"

namespace {

// Template events and remote entries, so that the upgrade and the padding of older files run.
const char* const kDefaultsIni =
    "[Settings]\nAccessPassword=41924192\n"
    "[IntervalDef1]\nName=Стандарт\nVal1=0,100\nVal2=100,300\n"
    "[defEvent]\nName1=Вскрытие\nEvent1=64, 137\nName2=Снятие\nEvent2=64, 401\n"
    "Name3=Питание\nEvent3=64, 301\n"
    "[Command]\nName1=Охрана\nName2=Снятие\nName3=Реле\n"
    "[Control]\nName1=Баланс\nName2=Сигнал\n";

zv::DefaultsFile* defaults = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (std::filesystem::temp_directory_path() / "zv-dat-fuzz-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  const std::string ini = dir + "/ZavIved.ini";
  std::ofstream(ini, std::ios::binary) << zv::Utf8ToCp1251(kDefaultsIni);
  defaults = new zv::DefaultsFile(ini);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::Configuration c;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const zv::SettingsFileStatus status = zv::ReadSettingsFile(c, *defaults, in, "fuzz.dat");
  if (status != zv::SettingsFileStatus::Read && status != zv::SettingsFileStatus::Foreign) return 0;

  // What was read is a configuration like any other: it saves and reads back unchanged, unless
  // its sub-event slots wrapped past 255 while being upgraded and would be upgraded again.
  for (int k = 0; k < zv::kLoopCount; ++k)
    if (c.General.Params(zv::param::LoopSubSlot + k) < c.GeneralEventCount) return 0;
  std::string saved, error;
  if (!zv::EncodeSettingsFile(c, saved, error)) return 0;  // e.g. more than 255 events
  zv::Configuration again;
  std::istringstream savedIn(saved);
  if (zv::ReadSettingsFile(again, *defaults, savedIn, "fuzz.dat") != zv::SettingsFileStatus::Read)
    __builtin_trap();
  std::string resaved;
  if (!zv::EncodeSettingsFile(again, resaved, error) || resaved != saved) __builtin_trap();
  return 0;
}
