#pragma once
// Editor state kept with the configuration but never saved: which pages must refill when they
// are shown, and which loops carry relay or event parameters the user has edited (so that a
// change of a loop's kind asks before it loads defaults over them).
#include <cstdint>

namespace zv {

struct EditorMarks {
  // Layout of Flags: relay mark of node n (0..4) = bit n, event mark of loop k (0..3) =
  // bit 6 + k. Reading the device marks everything at once with kAllParametersEdited.
  static constexpr int kRelayMarkBit = 0;
  static constexpr int kEventMarkBit = 6;
  static constexpr uint32_t kAllParametersEdited = 0x3FF;

  bool EventsStale = true;   // the events list refills when it is shown next
  bool ReportsStale = true;  // the reports table refills when it is shown next
  uint32_t Flags = 0;

  bool RelayEdited(int node) const { return Flags & RelayBit(node); }
  void SetRelayEdited(int node, bool on) { Set(RelayBit(node), on); }
  bool EventEdited(int loop) const { return Flags & EventBit(loop); }
  void SetEventEdited(int loop, bool on) { Set(EventBit(loop), on); }
  void MarkAllEdited() { Flags |= kAllParametersEdited; }
  // Both lists that show routing refill on their next showing.
  void MarkRoutingStale() { EventsStale = ReportsStale = true; }

 private:
  static uint32_t RelayBit(int node) { return node >= 0 && node < 5 ? 1u << (kRelayMarkBit + node) : 0; }
  static uint32_t EventBit(int loop) { return loop >= 0 && loop < 4 ? 1u << (kEventMarkBit + loop) : 0; }
  void Set(uint32_t bit, bool on) { Flags = on ? Flags | bit : Flags & ~bit; }
};

}  // namespace zv
