/*
 * Converts between QString and CP1251 byte strings through UTF-8, and provides a validator that
 * refuses any text CP1251 cannot hold or an optional rule rejects.
 */
#include "editor/qt_text.h"

#include <QLineEdit>

#include "model/text_1251.h"

namespace zv {

QStringList Items(std::span<const char* const> utf8) {
  QStringList items;
  for (const char* text : utf8) items.append(U(text));
  return items;
}

QString FromCp1251(const std::string& bytes) { return U(Cp1251ToUtf8(bytes)); }

std::optional<std::string> ToCp1251(const QString& text) {
  return Utf8ToCp1251Exact(text.toStdString());
}

bool FitsCp1251(const QString& text) { return ToCp1251(text).has_value(); }

Cp1251Validator::Cp1251Validator(QObject* parent, Rule acceptable)
    : QValidator(parent), acceptable_(std::move(acceptable)) {}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
  // There is no Intermediate state: a proposed text is either accepted whole or the change is
  // refused.
  if (!FitsCp1251(input)) return Invalid;
  if (acceptable_ && !acceptable_(input)) return Invalid;
  return Acceptable;
}

void RefuseOutsideCp1251(QLineEdit* edit, Cp1251Validator::Rule acceptable) {
  // The validator is a child of the edit, so Qt deletes it with the edit.
  edit->setValidator(new Cp1251Validator(edit, std::move(acceptable)));
}

}  // namespace zv
