/*
 * Fills level sets with pseudo-random but repeatable content and prints a set as text. Each maker
 * resets the set and then writes the records level by level from one generator, so the order of
 * the draws is part of the result: adding or moving one changes everything after it.
 * MakeFittingLevels starts from MakeLevels and flattens most rows.
 */
#include "tests/support/level_sets.h"

#include <cstring>

void MakeLevels(LevelSet* levels, unsigned seed) {
  std::mt19937 random(seed);
  levels->Reset();
  for (int level = 0; level < kLevelCount; ++level) {
    LevelRecord& record = levels->Level(level);
    for (auto& row : record.cells) {
      for (int x = 0; x < kColumns;) {
        const uint8_t kind = static_cast<uint8_t>(random() % kTileKinds);
        // The column test cuts the last run off at the edge of the row.
        for (int run = 1 + static_cast<int>(random() % 6); run > 0 && x < kColumns; --run) row[x++] = kind;
      }
    }
    record.groupCount = static_cast<uint8_t>(1 + random() % kMaxGroupSprites);
    for (int i = 0; i < record.groupCount; ++i) {
      record.groupX[i] = static_cast<uint8_t>(4 * i + 1);
      record.groupY[i] = static_cast<uint8_t>(random() % 13);
    }
    record.singleX = static_cast<uint8_t>(random() % kColumns);
    record.singleY = 13;
  }
}

void MakeFittingLevels(LevelSet* levels, unsigned seed) {
  MakeLevels(levels, seed);
  // Rows 0 and 1 keep their random runs. Kinds go up by one from row to row, wrapping at
  // kTileKinds.
  for (int level = 0; level < kLevelCount; ++level)
    for (int y = 2; y < kRows; ++y) std::memset(levels->Level(level).cells[y], (level + y) % kTileKinds, kColumns);
}

void MakeEveryCodingLevels(std::mt19937& random, LevelSet* levels) {
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  levels->Reset();
  for (int l = 0; l < kLevelCount; ++l) {
    LevelRecord& level = levels->Level(l);
    for (auto& row : level.cells) {
      const int style = pick(6);
      // Built for every row, so pick(2) is drawn whatever the style; style 2 gets 3 or 4 kinds.
      const int kindChoices[] = {1, 2, 3 + pick(2), 8, 8, 1};
      const int kinds = kindChoices[style];
      uint8_t palette[4];
      // Entries may repeat, so a row can show fewer kinds than its style allows.
      for (uint8_t& p : palette) p = static_cast<uint8_t>(pick(8));
      for (int x = 0; x < kColumns; ++x) {
        if (style == 4)
          row[x] = pick(5) == 0 ? static_cast<uint8_t>(pick(8)) : 0;  // sparse
        else if (style == 5)
          row[x] = x > 0 && pick(4) != 0 ? row[x - 1] : static_cast<uint8_t>(pick(8));  // runs
        else
          row[x] = kinds == 8 ? static_cast<uint8_t>(pick(8)) : palette[pick(kinds)];
      }
    }
    level.groupCount = static_cast<uint8_t>(1 + pick(7));
    // The two rows may coincide, and the single sprite uses them as well, so sprites often share a
    // cell.
    const int spriteRows[] = {pick(14), pick(14)};
    for (int s = 0; s < kMaxGroupSprites; ++s) {  // free slots get junk too
      level.groupX[s] = static_cast<uint8_t>(pick(kColumns));
      level.groupY[s] = static_cast<uint8_t>(spriteRows[pick(2)]);
    }
    level.singleX = static_cast<uint8_t>(pick(kColumns));
    level.singleY = static_cast<uint8_t>(spriteRows[pick(2)]);
  }
}

std::string DumpText(const LevelSet& levels) {
  std::string text;
  for (int l = 0; l < kLevelCount; ++l) {
    text += "Level " + std::to_string(l + 1) + "\n";
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) text += static_cast<char>('0' + levels.GetCell(l, x, y));
      text += '\n';
    }
  }
  return text;
}
