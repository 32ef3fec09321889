#pragma once
// The name given to a relay reaction read back from a device, by its position.
#include <string>

namespace zv {

// 0 "Вкл. непрерывно", 1 to 5 "Меандр n", 6 "Выкл", others "Тип n"; Windows-1251.
std::string ReactionName(int n);

}  // namespace zv
