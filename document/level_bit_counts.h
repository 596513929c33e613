#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "level/level_set.h"

// The bits each level takes in the stream a save would count now. Every level is counted on a
// copy, because counting rewrites hidden tiles and looking must not change the levels being
// edited; a level is counted again only after it changed, since its bits depend on it alone.
class LevelBitCounts {
 public:
  LevelBitCounts();

  void Invalidate(int level) { valid[static_cast<std::size_t>(level)] = false; }
  void InvalidateAll() { valid.fill(false); }

  int32_t Level(const LevelSet& levels, int level);
  int64_t Total(const LevelSet& levels);

 private:
  std::unique_ptr<LevelSet> scratch;  // the copies are counted here
  std::array<int32_t, kLevelCount> bits{};
  std::array<bool, kLevelCount> valid{};
};

// What the budget line tells: the bits of all levels, the region's budget, the shown level's bits.
struct BudgetFigures {
  int64_t total = 0;
  int64_t budget = 0;
  int32_t level = 0;
  bool Fits() const { return total <= budget; }
};

// "Bits: 32,720 of 44,048 (74%) · this level 612", in UTF-8. The share is rounded down, so 100%
// means full, not over; a region of no bits shows no share.
std::string BudgetLineText(const BudgetFigures& figures);

// 44048 as "44,048".
std::string GroupThousands(int64_t number);
