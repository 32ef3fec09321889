#pragma once
// What the voice-messages page and the record dialog share while the program runs (none of it
// is saved): the current message, what "Считать" learned about the chip, and the busy mark.
namespace zv {

struct VoiceState {
  int Current = 0;        // 0 none, else 1..16 (count + 1 while adding)
  int LastRow = -1;       // the chip's last row; -1 until "Считать" has succeeded
  bool TableFits = true;  // the device's lengths table fits its chip
  // Set while a recording or playback runs; a stop click clears it and the running wait then
  // stops the chip. The main window refuses page changes and closing meanwhile.
  bool Busy = false;

  bool ChipKnown() const { return LastRow >= 0; }
  // "Новый", opening a file or reading the device: the lengths come from elsewhere, so the
  // chip must be read again before anything is done to it.
  void Forget() {
    Current = 0;
    LastRow = -1;
    TableFits = true;
  }
};

}  // namespace zv
