/*
 * Goes through a record in a fixed order, group count, group sprites, single sprite, then cells,
 * and describes the first value out of range.
 */
#include "level/level_check.h"

namespace {

std::string Position(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool OnGrid(int x, int y) { return x < kColumns && y < kRows; }

}  // namespace

std::string DescribeRecordFault(const LevelRecord& record) {
  // Tested first because it bounds the loop below: a count of 9 would send it past slot 7.
  if (record.groupCount < 1 || record.groupCount > kMaxGroupSprites)
    return "group count " + std::to_string(record.groupCount) + " is outside 1 to 7";
  // Slots from groupCount on are not looked at, whatever they hold.
  for (int s = 0; s < record.groupCount; ++s)
    if (!OnGrid(record.groupX[s], record.groupY[s]))
      return "group sprite " + std::to_string(s + 1) + " at " + Position(record.groupX[s], record.groupY[s]) +
             " is off the grid";
  if (!OnGrid(record.singleX, record.singleY))
    return "single sprite at " + Position(record.singleX, record.singleY) + " is off the grid";
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      if (record.cells[y][x] >= kTileKinds)
        return "cell " + Position(x, y) + " holds " + std::to_string(record.cells[y][x]) + ", above 7";
  return "";
}
