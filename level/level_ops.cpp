#include "level/level_ops.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

bool IsLevel(int index) { return index >= 0 && index < kLevelCount; }

LevelRange Between(int a, int b) { return {std::min(a, b), std::abs(a - b) + 1}; }

}  // namespace

LevelRange LevelOp::Touched() const {
  if (!IsLevel(from) || !IsLevel(to)) return {};
  switch (kind) {
    case LevelOpKind::Clear:
      return {from, 1};
    case LevelOpKind::Copy:
      return from == to ? LevelRange{} : LevelRange{to, 1};
    case LevelOpKind::Swap:
    case LevelOpKind::Move:
      return from == to ? LevelRange{} : Between(from, to);
  }
  return {};
}

LevelRange LevelOp::Apply(LevelSet& levels) const {
  const LevelRange range = Touched();
  if (range.Empty()) return range;
  switch (kind) {
    case LevelOpKind::Clear:
      ResetLevelRecord(levels.Level(from));
      break;
    case LevelOpKind::Copy:
      levels.Level(to) = levels.Level(from);
      break;
    case LevelOpKind::Swap:
      std::swap(levels.Level(from), levels.Level(to));
      break;
    case LevelOpKind::Move: {
      // The moved level lands on `to`; the ones it passes close up behind it.
      LevelRecord* const first = &levels.Level(range.first);
      LevelRecord* const last = first + range.count;
      if (from < to)
        std::rotate(first, first + 1, last);
      else
        std::rotate(first, last - 1, last);
      break;
    }
  }
  return range;
}
