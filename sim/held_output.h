#pragma once
// Answer bytes that the simulated device lets go only at a later time on its clock (a late
// acknowledgement, a slow erase, a modem that connects after a while).
#include <cstdint>
#include <utility>
#include <vector>

namespace zv::sim {

class HeldOutput {
 public:
  void Hold(uint64_t releaseAtMs, std::vector<uint8_t> bytes) {
    held_.emplace_back(releaseAtMs, std::move(bytes));
  }
  // Moves what is due by `nowMs` to `out`, oldest first.
  void Release(uint64_t nowMs, std::vector<uint8_t>& out) {
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->first > nowMs) {
        ++it;
        continue;
      }
      out.insert(out.end(), it->second.begin(), it->second.end());
      it = held_.erase(it);
    }
  }
  bool Empty() const { return held_.empty(); }

 private:
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> held_;
};

}  // namespace zv::sim
