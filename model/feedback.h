#pragma once
// The one way the core speaks to the user: message boxes, progress and keeping the window
// alive during long waits. The window program shows real boxes, the command-line tool writes
// to stderr, tests record. Texts are UTF-8, verbatim as the product shows them.
#include <string>

namespace zv {

enum class MessageIcon { None, Error, Warning, Information, Question };
// Closing a box without a button gives its safe answer: No for YesNo, Cancel for YesNoCancel
// and OkCancel.
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Captions used throughout the product.
inline const char* const kCaptionError = "Ошибка";
inline const char* const kCaptionWarning = "Внимание";

class Feedback {
 public:
  virtual ~Feedback() = default;
  virtual MessageAnswer Message(const std::string& text, const std::string& caption,
                                MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) = 0;
  virtual void SetProgressMax(int /*max*/) {}
  virtual void SetProgress(int /*position*/) {}
  // Lets a window program process pending events during a long wait.
  virtual void KeepAlive() {}

  void Error(const std::string& text) { Message(text, kCaptionError, MessageIcon::Error); }
  void Warning(const std::string& text) { Message(text, kCaptionWarning, MessageIcon::Warning); }
  void Success(const std::string& text) { Message(text, "", MessageIcon::None); }
};

}  // namespace zv
