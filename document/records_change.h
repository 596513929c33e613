#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level/level_set.h"

// One step of the edit history: a named change to level records, kept as the bytes it changed
// with their values before and after. Painting, importing and every level operation are such a
// step; Do and Undo write the kept bytes back, so a step restores records exactly, the tiles
// hidden under sprites included, whatever the rest of the set holds.
class RecordsChange {
 public:
  // A record's bytes as they were before the step touched it.
  using Before = std::pair<int, LevelRecord>;

  // Compares each touched record's `before` with `after`; only the bytes that differ are kept.
  // `before` lists the records in the order they were touched.
  RecordsChange(std::string name, const std::vector<Before>& before, const LevelSet& after);

  const std::string& Name() const { return name; }
  // The level to show when the step is done or undone: the first one it touched and changed.
  int Level() const { return level; }
  // The levels the user saw when the step was made, before and after it (-1: not known). An
  // operation on whole levels shows another level after it than before it.
  void SetShownLevels(int before, int after) {
    shownBefore = before;
    shownAfter = after;
  }
  int ShownBefore() const { return shownBefore; }
  int ShownAfter() const { return shownAfter; }
  // Every level whose bytes the step changes, in ascending order.
  std::vector<int> Levels() const;
  bool Changes(int level) const;
  bool Empty() const { return bytes.empty(); }

  void Do(LevelSet& levels) const;
  void Undo(LevelSet& levels) const;

  // An encoding rewrote hidden tiles while this step was the last one done: the rewritten bytes
  // become part of what the step does, so that undoing it still returns to the records as they
  // were before it.
  void TakeAfter(const RecordsChange& rewrite);
  // The same rewrite seen from a step that was undone then: where it changes a byte the rewrite
  // touched, the value before it is the rewritten one. Returns the rewrite minus those bytes.
  RecordsChange TakeBefore(const RecordsChange& rewrite);

  // Heap and object bytes this step holds.
  std::size_t MemoryBytes() const;

 private:
  struct ByteChange {
    uint16_t offset;  // from the start of the set: 50 records of 409 bytes fit 16 bits
    uint8_t before;
    uint8_t after;
  };
  static_assert(kLevelSetSize <= 65536, "set offsets fit 16 bits");

  RecordsChange() = default;

  std::string name;
  int level = 0;
  int shownBefore = -1;
  int shownAfter = -1;
  std::vector<ByteChange> bytes;  // ascending offsets

  friend class EditHistory;
};
