/*
 * Applies each level operation to a full set of marked levels and compares every record, byte for
 * byte, with the one it should hold afterwards. A case names the expected source of each changed
 * level; levels it leaves out must keep their own bytes. The range an operation announces through
 * Touched must equal the one Apply returns, and both are empty when nothing is to be done.
 */
#include "level/level_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Every record different from every other, free group slots included: record i's bytes all
// carry i, so a wrong record or a half-copied one shows.
std::unique_ptr<LevelSet> MarkedLevels() {
  auto levels = std::make_unique<LevelSet>();
  for (int i = 0; i < kLevelCount; ++i) {
    uint8_t* record = levels->Record(i);
    // Record i holds only 5i to 5i + 2, so no two records share a value. The largest, 49 * 5 + 2 =
    // 247, still fits a byte.
    for (std::size_t k = 0; k < kLevelRecordSize; ++k) record[k] = static_cast<uint8_t>(i * 5 + k % 3);
  }
  return levels;
}

LevelRecord EmptyLevel() {
  LevelRecord record;
  // The fill differs from every marked byte, so a cleared level can equal this one only if
  // clearing sets the whole record, free slots too.
  std::memset(&record, 0xEE, sizeof record);
  ResetLevelRecord(record);
  return record;
}

// Not a level index, so it cannot be mistaken for a source level.
constexpr int kCleared = -1;

struct LevelOpCase {
  std::string name;
  LevelOp op;
  // First level and count, so {3, 4} covers levels 3 to 6.
  LevelRange touched;
  std::map<int, int> moved;  // level -> the marked level it holds afterwards (kCleared: empty); others keep their own
};

class LevelOps : public ::testing::TestWithParam<LevelOpCase> {};

TEST_P(LevelOps, ChangeExactlyTheirLevelsAndReportThem) {
  const LevelOpCase& c = GetParam();
  auto before = MarkedLevels();
  auto levels = MarkedLevels();
  EXPECT_EQ(c.op.Touched(), c.touched);
  EXPECT_EQ(c.op.Apply(*levels), c.touched);
  const LevelRecord empty = EmptyLevel();
  for (int i = 0; i < kLevelCount; ++i) {
    const auto entry = c.moved.find(i);
    const int source = entry == c.moved.end() ? i : entry->second;
    const void* expected = source == kCleared ? static_cast<const void*>(&empty) : before->Record(source);
    EXPECT_EQ(std::memcmp(levels->Record(i), expected, kLevelRecordSize), 0)
        << "level index " << i << " should hold " << source;
    // Each level that changes must lie inside the reported range, or a caller relying on that
    // range would miss it.
    if (entry != c.moved.end()) {
      EXPECT_GE(i, c.touched.first);
      EXPECT_LT(i, c.touched.first + c.touched.count);
    }
  }
}

// Move(3, 6) takes level 3 out, shifts 4 to 6 down by one and puts it at 6; Move(6, 3) does the
// reverse. The range runs from the lower to the higher index, so swapping 49 and 0 reports 50
// levels though just two change. An operation on one and the same level, or with an index outside
// 0 to 49, touches nothing.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelOps,
    ::testing::Values(
        LevelOpCase{"CopyOverALaterLevel", LevelOp::Copy(2, 7), {7, 1}, {{7, 2}}},
        LevelOpCase{"CopyOverAnEarlierLevel", LevelOp::Copy(49, 0), {0, 1}, {{0, 49}}},
        LevelOpCase{"CopyOntoItself", LevelOp::Copy(7, 7), {}, {}},
        LevelOpCase{"SwapFirstAndLast", LevelOp::Swap(49, 0), {0, 50}, {{0, 49}, {49, 0}}},
        LevelOpCase{"SwapNeighbours", LevelOp::Swap(10, 11), {10, 2}, {{10, 11}, {11, 10}}},
        LevelOpCase{"SwapWithItself", LevelOp::Swap(5, 5), {}, {}},
        LevelOpCase{"MoveForward", LevelOp::Move(3, 6), {3, 4}, {{3, 4}, {4, 5}, {5, 6}, {6, 3}}},
        LevelOpCase{"MoveBack", LevelOp::Move(6, 3), {3, 4}, {{3, 6}, {4, 3}, {5, 4}, {6, 5}}},
        LevelOpCase{"MoveToTheEnd", LevelOp::Move(47, 49), {47, 3}, {{47, 48}, {48, 49}, {49, 47}}},
        LevelOpCase{"MoveToTheStart", LevelOp::Move(2, 0), {0, 3}, {{0, 2}, {1, 0}, {2, 1}}},
        LevelOpCase{"MoveNextDoorIsASwap", LevelOp::Move(20, 21), {20, 2}, {{20, 21}, {21, 20}}},
        LevelOpCase{"MoveToItself", LevelOp::Move(9, 9), {}, {}},
        LevelOpCase{"ClearFreeSlotsIncluded", LevelOp::Clear(10), {10, 1}, {{10, kCleared}}},
        LevelOpCase{"ClearTheLast", LevelOp::Clear(49), {49, 1}, {{49, kCleared}}},
        LevelOpCase{"LevelFiftyIsNoLevel", LevelOp::Copy(0, 50), {}, {}},
        LevelOpCase{"NegativeLevelIsNoLevel", LevelOp::Clear(-1), {}, {}},
        LevelOpCase{"SwapBeyondTheEnd", LevelOp::Swap(50, 3), {}, {}}),
    [](const ::testing::TestParamInfo<LevelOpCase>& row) { return row.param.name; });

TEST(LevelOpsClear, LeavesTheLevelAsResetDoes) {
  auto levels = MarkedLevels();
  LevelOp::Clear(30).Apply(*levels);
  // Checked on its own, because two group sprites on one cell would look like one through GetCell.
  EXPECT_EQ(levels->Level(30).groupCount, 1);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int expected = x == 0 && y == 0 ? kKindGroupSprite : x == 0 && y == 1 ? kKindSingleSprite : 0;
      ASSERT_EQ(levels->GetCell(30, x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
