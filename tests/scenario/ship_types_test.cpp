#include "scenario/ship_types.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_runtime.h"

namespace vx {
namespace {

TEST(ShipTypeNames, NamesTypesOneToTwentyTwoOnly) {
  EXPECT_EQ(TYPESHIP(1), "Patrol");
  EXPECT_EQ(TYPESHIP(9), "Battle Cruiser");
  EXPECT_EQ(TYPESHIP(12), "Death Star");
  EXPECT_EQ(TYPESHIP(22), "Barge");
  for (int16_t n : {0, 23, -1, INT16_MIN, INT16_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(TYPESHIP(n), "");
  }
}

TEST(DeviceNames, NamesDevicesOneToThirtyNineOnly) {
  EXPECT_EQ(DEVICE(1), "Generator #1");
  EXPECT_EQ(DEVICE(10), "Thruster #2");
  EXPECT_EQ(DEVICE(23), "ESM Device");
  EXPECT_EQ(DEVICE(36), "Damage Control Central");
  EXPECT_EQ(DEVICE(39), "Ship Dock");
  for (int16_t n : {0, 40, -1, INT16_MIN, INT16_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(DEVICE(n), "");
  }
}

}  // namespace
}  // namespace vx
