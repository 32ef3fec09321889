#pragma once
// The dialogs of the program. They are created once at start, after the main window, live
// until the end and are only shown and hidden; the main window owns them as its children.

namespace zv {

class TForm2;
class TForm3;
class TForm4;
class TForm5;
class T_FileDialog;
class TForm6;
class TForm7;
class TForm8;
class TForm9;

struct DialogSet {
  TForm2* Form2 = nullptr;              // event parameters
  TForm3* Form3 = nullptr;              // touch-memory key reading
  TForm4* Form4 = nullptr;              // time events
  TForm5* Form5 = nullptr;              // destination settings
  T_FileDialog* _FileDialog = nullptr;  // replace / add choice of the modem capture
  TForm6* Form6 = nullptr;              // firmware loader
  TForm7* Form7 = nullptr;              // SMS messages editor
  TForm8* Form8 = nullptr;              // additional form, never shown
  TForm9* Form9 = nullptr;              // voice message recording
};

}  // namespace zv
