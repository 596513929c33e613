/*
 * Compares two level sets and lists, for each level that differs, its changed cells and sprites.
 * Cells are compared place by place, while group sprites are compared as unordered places, so a
 * mere change of slots is no difference. Bit counts are optional and run on private copies, which
 * leaves both inputs untouched.
 */
#include "compare/level_diff.h"

#include <algorithm>
#include <memory>

namespace {

std::vector<CellPoint> GroupPlaces(const LevelRecord& record) {
  std::vector<CellPoint> places;
  // Slots from the count on are not in use (the count is at most 7 in a stream, any byte in memory).
  const int count = std::min<int>(record.groupCount, kMaxGroupSprites);
  for (int i = 0; i < count; ++i) places.push_back(CellPoint{record.groupX[i], record.groupY[i]});
  return places;
}

// Removes from `a` and `b` the places both hold (as many times as both hold them).
void DropCommonPlaces(std::vector<CellPoint>* a, std::vector<CellPoint>* b) {
  // Both erase calls return or leave valid positions: `it` moves on to the element after the
  // erased one, and `match` is searched anew each time.
  for (auto it = a->begin(); it != a->end();) {
    const auto match = std::find(b->begin(), b->end(), *it);
    if (match == b->end()) {
      ++it;
      continue;
    }
    // Removes one match only, so duplicates count: two sprites at a place against one there leave
    // one over.
    b->erase(match);
    it = a->erase(it);
  }
}

// Group sprites have no identity, so the leftovers are paired in slot order. With (1,1), (2,2),
// (3,3) before and (2,2), (5,5) after, (2,2) drops out, (1,1) is said to have moved to (5,5), and
// (3,3) is removed.
std::vector<SpriteChange> SpriteChanges(const LevelRecord& before, const LevelRecord& after) {
  std::vector<SpriteChange> changes;
  const CellPoint singleBefore{before.singleX, before.singleY};
  const CellPoint singleAfter{after.singleX, after.singleY};
  if (singleBefore != singleAfter) changes.push_back({SpriteChange::Kind::SingleMoved, singleBefore, singleAfter});
  std::vector<CellPoint> gone = GroupPlaces(before);
  std::vector<CellPoint> come = GroupPlaces(after);
  DropCommonPlaces(&gone, &come);
  const std::size_t moved = std::min(gone.size(), come.size());
  for (std::size_t i = 0; i < moved; ++i) changes.push_back({SpriteChange::Kind::GroupMoved, gone[i], come[i]});
  // Only one of this loop and the next can add anything, as `moved` equals the size of the shorter
  // list.
  for (std::size_t i = moved; i < come.size(); ++i)
    changes.push_back({SpriteChange::Kind::GroupAdded, CellPoint{}, come[i]});
  for (std::size_t i = moved; i < gone.size(); ++i)
    changes.push_back({SpriteChange::Kind::GroupRemoved, gone[i], CellPoint{}});
  return changes;
}

// Goes row by row from the top left, which fixes the order of the cells in the reports.
std::vector<CellChange> CellChanges(const LevelSet& before, const LevelSet& after, int level) {
  std::vector<CellChange> changes;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const uint8_t a = before.GetCell(level, x, y), b = after.GetCell(level, x, y);
      if (a != b) changes.push_back({CellPoint{x, y}, a, b});
    }
  }
  return changes;
}

}  // namespace

std::vector<LevelChange> DiffLevels(const LevelSet& before, const LevelSet& after, bool countBits) {
  std::vector<LevelChange> changes;
  // Counting rewrites the tiles hidden under sprites, so it runs on copies made once.
  std::unique_ptr<LevelSet> countBefore, countAfter;
  for (int level = 0; level < kLevelCount; ++level) {
    LevelChange change;
    change.level = level;
    change.cells = CellChanges(before, after, level);
    change.sprites = SpriteChanges(before.Level(level), after.Level(level));
    // Both lists have to be empty for a level to be skipped; a level with only sprite changes is
    // kept.
    if (change.cells.empty() && change.sprites.empty()) continue;
    if (countBits) {
      if (!countBefore) {
        // Made at the first level that differs, so equal sets are never copied. The later levels
        // reuse both copies.
        countBefore = std::make_unique<LevelSet>(before);
        countAfter = std::make_unique<LevelSet>(after);
      }
      change.bitsBefore = countBefore->LevelBits(level);
      change.bitsAfter = countAfter->LevelBits(level);
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

// Gives only the places, for one level, without looking at sprites or bits.
std::vector<CellPoint> ChangedCells(const LevelSet& before, const LevelSet& after, int level) {
  std::vector<CellPoint> cells;
  for (const CellChange& change : CellChanges(before, after, level)) cells.push_back(change.cell);
  return cells;
}

// Adds up cells only; a level with just sprite changes adds 0.
std::size_t CellCount(const std::vector<LevelChange>& changes) {
  std::size_t count = 0;
  for (const LevelChange& change : changes) count += change.cells.size();
  return count;
}
