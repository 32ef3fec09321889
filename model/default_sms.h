#pragma once
// "Загрузить Sms по умолчанию ": the SMS texts and the defined codes return to those of the
// defaults file. An open SMS editor is not rebuilt; its "Обновить" button does that.
#include "model/configuration.h"
#include "model/defaults_file.h"

namespace zv {

void LoadDefaultSms(Configuration& c, const DefaultsFile& defaults);

}  // namespace zv
