/*
 * Keeps each level's bit count until the caller invalidates it, recounting on demand, and formats
 * such figures for the budget line.
 */
#include "document/level_bit_counts.h"

LevelBitCounts::LevelBitCounts() : scratch(std::make_unique<LevelSet>()) {}

int32_t LevelBitCounts::Level(const LevelSet& levels, int level) {
  const auto i = static_cast<std::size_t>(level);
  if (!valid[i]) {
    scratch->Level(level) = levels.Level(level);
    bits[i] = scratch->LevelBits(level);
    valid[i] = true;
  }
  return bits[i];
}

int64_t LevelBitCounts::Total(const LevelSet& levels) {
  int64_t total = 0;
  for (int level = 0; level < kLevelCount; ++level) total += Level(levels, level);
  return total;
}

std::string GroupThousands(int64_t number) {
  const bool negative = number < 0;
  std::string digits = std::to_string(negative ? -number : number);
  // Working from the right keeps the remaining positions valid: 1234567 gets a comma at 4, then at
  // 1; 123 gets none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return negative ? "-" + digits : digits;
}

std::string BudgetLineText(const BudgetFigures& figures) {
  std::string text = "Bits: " + GroupThousands(figures.total) + " of " + GroupThousands(figures.budget);
  // Multiplying first keeps the integer share: 32720 * 100 / 44048 gives 74, while dividing first
  // would give 0.
  if (figures.budget > 0) text += " (" + std::to_string(figures.total * 100 / figures.budget) + "%)";
  return text + " \u00B7 this level " + GroupThousands(figures.level);
}
