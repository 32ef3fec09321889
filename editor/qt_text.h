#pragma once
// The one crossing between the model's Windows-1251 texts and Qt, and the small text helpers
// every window uses.
#include <QString>
#include <QValidator>
#include <functional>
#include <QStringList>
#include <optional>
#include <span>
#include <string>

class QLineEdit;

namespace zv {

// A product text written in a UTF-8 source file.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString U(const std::string& utf8) { return QString::fromStdString(utf8); }
// Product texts as the items of a list control.
QStringList Items(std::span<const char* const> utf8);

// Gives a widget its documented name as objectName and returns it.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A Windows-1251 text of the model, for a control.
QString FromCp1251(const std::string& bytes);
// A text for the model; nothing when a character cannot be held by Windows-1251 (it must never
// silently become '?', which means "any number" in a dial string).
std::optional<std::string> ToCp1251(const QString& text);
bool FitsCp1251(const QString& text);

// Refuses typing and pasting what Windows-1251 cannot hold, and whatever `acceptable` (when
// given) refuses. Text put in by the program is never refused, so a value from a file or a
// device is shown as it is.
class Cp1251Validator : public QValidator {
 public:
  using Rule = std::function<bool(const QString&)>;
  explicit Cp1251Validator(QObject* parent, Rule acceptable = {});
  State validate(QString& input, int& pos) const override;

 private:
  Rule acceptable_;
};

// Installs a Cp1251Validator on the edit.
void RefuseOutsideCp1251(QLineEdit* edit, Cp1251Validator::Rule acceptable = {});

}  // namespace zv
