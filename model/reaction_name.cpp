/*
 * Names a relay reaction by position in Windows-1251; positions outside 0..6, negatives included,
 * get a numbered type name.
 */
#include "model/reaction_name.h"

#include "model/text_1251.h"

namespace zv {

std::string ReactionName(int n) {
  if (n == 0) return Utf8ToCp1251("Вкл. непрерывно");
  if (n >= 1 && n <= 5) return Utf8ToCp1251("Меандр ") + std::to_string(n);
  if (n == 6) return Utf8ToCp1251("Выкл");
  return Utf8ToCp1251("Тип ") + std::to_string(n);
}

}  // namespace zv
