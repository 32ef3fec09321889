#include "model/destination_removal.h"

namespace zv {

int32_t MaskWithoutDestination(int32_t mask, int d) {
  const uint32_t m = (1u << (8 - d)) - 1;
  const uint32_t bits = uint32_t(mask);
  return int32_t((bits & ~m & 0xFF) | ((bits * 2) & m));
}

void FreeAllDestinations(Configuration& c) {
  c.General.Params(param::AllDestinationsRemoved) = 1;
  for (int d = int(c.DestinationList.size()) - 1; d >= 0; --d) {
    if (d < kMaxDestinations)
      for (EventRec& event : c.EventList) event.DestMask() = MaskWithoutDestination(event.DestMask(), d);
  }
  c.DestinationList.clear();
}

}  // namespace zv
