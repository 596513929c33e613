/*
 * Builds the status line's texts from plain values, keeping no state and touching no window. Level
 * numbers come in counted from 0 and are shown from 1.
 */
#include "document/status_texts.h"

#include "document/level_bit_counts.h"

namespace {

const char kSeparator[] = " \u00B7 ";

}  // namespace

std::string CellStatusText(const LevelRecord& record, int x, int y) {
  std::string text = "Cell " + std::to_string(x) + ", " + std::to_string(y) + kSeparator + "kind ";
  // The single sprite shows before the group sprites, and both before the tile under them.
  if (record.singleX == x && record.singleY == y) return text + std::to_string(kKindSingleSprite) + kSeparator + "single sprite";
  // A groupCount above kMaxGroupSprites is cut to it, so neither the loop nor the number after
  // "of" goes past the slots.
  const int slots = record.groupCount < kMaxGroupSprites ? record.groupCount : kMaxGroupSprites;
  for (int s = 0; s < slots; ++s) {
    if (record.groupX[s] == x && record.groupY[s] == y) {
      return text + std::to_string(kKindGroupSprite) + kSeparator + "group sprite " + std::to_string(s + 1) + " of " +
             std::to_string(slots);
    }
  }
  // A cell outside the grid reads as kind 0 instead of indexing past cells, which is stored row
  // first.
  const bool inGrid = x >= 0 && x < kColumns && y >= 0 && y < kRows;
  return text + std::to_string(inGrid ? record.cells[y][x] : 0);
}

std::string SavedStatusText(const std::string& fileName) { return "Saved " + fileName; }

std::string ExportedStatusText(int level, const std::string& path) {
  return "Level " + std::to_string(level + 1) + " exported to " + path;
}

std::string TiledExportedStatusText(int level, const std::string& path) {
  return ExportedStatusText(level, path) + ", with cells.tsx and cells.png beside it";
}

std::string OverBudgetStatusText(int64_t bitsOver) { return GroupThousands(bitsOver) + " bits over the budget"; }

std::string BitChangeText(int64_t change) {
  // The sign is written apart from the magnitude: -12 becomes "-" and 12, and a change of 0 gets a
  // plus.
  return (change < 0 ? "-" : "+") + GroupThousands(change < 0 ? -change : change) + " bits";
}

const char kGroupSpriteGaveWay[] = "Seven group sprites at most: the one placed last gave way";
