/*
 * Builds a factory-fresh DeviceLayout from the simulator's memory image and address table, stamped
 * with the given type, level and version.
 */
#include "cli/factory_layout.h"

#include "sim/sim_memory_map.h"

namespace zv::cli {

DeviceLayout FactoryLayout(const DeviceInfo& info) {
  DeviceLayout device;
  device.Info = info;
  device.Memory = sim::FactoryMemory(sim::kMemorySize, {info.Type, info.Level, info.Major, info.Minor});
  device.Table.TableAddress = sim::kTableAddress;
  const auto table = sim::FactoryTable();
  // Table entries are numbered from 1 and the factory table from 0, so entry n takes table[n - 1].
  for (int n = 1; n <= kAddressEntries; ++n) device.Table.SetEntry(n, table[size_t(n - 1)]);
  return device;
}

}  // namespace zv::cli
