/*
 * Checks that MoveRecord reorders a vector and that the record accessors write their values at
 * fixed byte offsets in the raw record bodies.
 */
#include <gtest/gtest.h>

#include "model/configuration.h"

namespace zv {
namespace {

TEST(MoveRecord, MovesForwardAndBackward) {
  std::vector<int> v{0, 1, 2, 3, 4};
  // The element is taken out and put back at the target index: moving index 1 to 3 turns
  // {0,1,2,3,4} into {0,2,3,1,4}.
  MoveRecord(v, 1, 3);
  EXPECT_EQ(v, (std::vector<int>{0, 2, 3, 1, 4}));
  MoveRecord(v, 3, 0);
  EXPECT_EQ(v, (std::vector<int>{1, 0, 2, 3, 4}));
  MoveRecord(v, 7, 0);  // out of range: nothing happens
  EXPECT_EQ(v, (std::vector<int>{1, 0, 2, 3, 4}));
}

TEST(RecordLayouts, AccessorsWriteTheDocumentedBytes) {
  DestinationRec d;
  d.SetAutoNo(3);
  d.SetConfirmWait(30);
  d.DestFlags() = 0x88;
  EXPECT_EQ(d.Body[0], 3);
  EXPECT_EQ(d.Body[8], 30);
  EXPECT_EQ(d.Body[12], 0x88);
  GeneralSettings g;
  // The profile is stored low byte first from offset 16: 0x04 lands at 16 and 0x01 at 19. Params
  // start at byte 20.
  g.SetOperatorProfile(0x01020304);
  g.Params(param::RelayContact + 2) = 1;
  EXPECT_EQ(g.Bytes[16], 4);
  EXPECT_EQ(g.Bytes[19], 1);
  EXPECT_EQ(g.Bytes[20 + 84], 1);
}

}  // namespace
}  // namespace zv
