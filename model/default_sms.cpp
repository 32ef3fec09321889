#include "model/default_sms.h"

namespace zv {

void LoadDefaultSms(Configuration& c, const DefaultsFile& defaults) {
  // Codes first: the templates that follow may name them.
  defaults.LoadCodeDefines(c);
  defaults.LoadSmsTemplates(c);
}

}  // namespace zv
