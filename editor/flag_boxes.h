#pragma once
// The shared handlers of the flag check boxes on the two general flag bytes: a click sets or
// clears bit `tag` of the byte, then runs `after`. The general page's boxes use them, and so do
// the boxes of other pages on the same bytes (the loops' "AND" logic on LineFlags, the SMS
// forwarding boxes of the remote-control page on ServiceFlags):
//   BindServiceFlag(bind_, CheckBox44, Config(), 3);
// Filling the page (bind_.FillAll()) shows the bits; only clicks store.
#include <functional>

class QAbstractButton;

namespace zv {

class Bindings;
struct Configuration;

// CheckBox1Click: LineFlags (tone dialling 7, no 425 Hz check 6, pulse ratio 5, line off 3,
// "AND" logic 2, modem log 1, link-loss sound 0).
void BindLineFlag(Bindings& bind, QAbstractButton* box, Configuration& config, int tag,
                  std::function<void()> after = {});
// CheckBox5Click: ServiceFlags (line emulation 7, high priority / indicator variant 6, time from
// the own number 5, from the balance number 4, SMS forwarding 3 and 2, tests off-hook 1 and 0).
void BindServiceFlag(Bindings& bind, QAbstractButton* box, Configuration& config, int tag,
                     std::function<void()> after = {});

}  // namespace zv
