/*
 * Each function ties a check box to one bit of a general flag byte. It stores the bit number in
 * the box's "Tag" property and hands Bindings::Flag a getter for the byte.
 */
#include "editor/flag_boxes.h"

#include <QAbstractButton>
#include <QVariant>

#include "editor/bind.h"
#include "model/configuration.h"

namespace zv {

void BindLineFlag(Bindings& bind, QAbstractButton* box, Configuration& config, int tag,
                  std::function<void()> after) {
  box->setProperty("Tag", tag);
  // The lambda looks up the byte's address each time it runs, through the captured configuration
  // reference.
  bind.Flag(box, [&config] { return &config.General.LineFlags(); }, tag, std::move(after));
}

void BindServiceFlag(Bindings& bind, QAbstractButton* box, Configuration& config, int tag,
                     std::function<void()> after) {
  box->setProperty("Tag", tag);
  bind.Flag(box, [&config] { return &config.General.ServiceFlags(); }, tag, std::move(after));
}

}  // namespace zv
