#pragma once

// Operations on whole levels: copy one over another, swap two, move one to another place (the
// levels between shift by one), clear one. Each changes one run of consecutive records and tells
// beforehand which, so that an undo step can keep that run as it was.

#include "level/level_set.h"

// The records first to first + count - 1. Records inside the run may keep their bytes (a swap
// leaves the levels between its two alone); none outside it changes.
struct LevelRange {
  int first = 0;
  int count = 0;

  bool Empty() const { return count == 0; }
  bool operator==(const LevelRange& other) const { return first == other.first && count == other.count; }
};

enum class LevelOpKind { Copy, Swap, Move, Clear };

struct LevelOp {
  LevelOpKind kind = LevelOpKind::Clear;
  int from = 0;  // the level copied, swapped, moved or cleared, 0 to 49
  int to = 0;    // the level copied over, swapped with, or the place moved to; unused by Clear

  static LevelOp Copy(int from, int to) { return {LevelOpKind::Copy, from, to}; }
  static LevelOp Swap(int a, int b) { return {LevelOpKind::Swap, a, b}; }
  static LevelOp Move(int from, int to) { return {LevelOpKind::Move, from, to}; }
  static LevelOp Clear(int level) { return {LevelOpKind::Clear, level, level}; }

  // The records Apply would change; empty when it changes nothing (a level copied over, swapped
  // with or moved to itself) or when a level index lies outside 0 to 49.
  LevelRange Touched() const;

  // Does the operation and returns Touched(). A cleared level holds tile kind 0 in every cell, one
  // group sprite and the single sprite at the places LevelSet::Reset gives them.
  LevelRange Apply(LevelSet& levels) const;
};
