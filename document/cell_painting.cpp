#include "document/cell_painting.h"

#include <memory>

#include "document/level_edits.h"
#include "rom/save_encoding.h"

namespace {

bool IsLevel(int level) { return level >= 0 && level < kLevelCount; }

// A set to paint copies in: only the levels copied into it are ever read, so the rest stays
// uninitialised rather than costing 20 KB of zeroes a preview.
std::unique_ptr<LevelSet> Scratch() { return std::unique_ptr<LevelSet>(new LevelSet); }

// The levels a replace covers: `level`, or all 50 for -1 (none for any other number).
bool Covers(int level, int index) { return level == -1 ? IsLevel(index) : index == level; }

// The replace in level `index`, made on its copy in `scratch`; nothing for a level it does not
// cover.
PaintOutcome ReplaceInCopy(const LevelEdits& document, LevelSet& scratch, int from, int to, int level, int index,
                           const CellRect* within) {
  if (!Covers(level, index)) return {};
  scratch.Level(index) = document.Levels().Level(index);
  return ReplaceInLevel(scratch, index, from, to, within);
}

}  // namespace

PaintOutcome PaintCells(LevelEdits& document, int level, const CellPaints& paints, const std::string& stepName) {
  if (!document.IsOpen() || !IsLevel(level)) return {};
  const auto scratch = Scratch();
  scratch->Level(level) = document.Levels().Level(level);
  const PaintOutcome outcome = ApplyPaints(*scratch, level, paints);
  if (!outcome.changed) return outcome;
  document.BeginStep(stepName);
  document.SetLevelRecord(level, scratch->Level(level));
  document.EndStep();
  return outcome;
}

PaintPreview PreviewPaints(LevelEdits& document, int level, const CellPaints& paints) {
  PaintPreview preview;
  if (!IsLevel(level)) return preview;
  const auto scratch = Scratch();
  scratch->Level(level) = document.Levels().Level(level);
  preview.outcome = ApplyPaints(*scratch, level, paints);
  preview.shown = ShownGrid(*scratch, level);
  // A level's bits depend on that level alone, so the change of the whole stream is its own.
  if (preview.outcome.changed) preview.bitChange = scratch->LevelBits(level) - document.LevelBits(level);
  return preview;
}

std::string ReplaceCountText(const ReplaceCount& count) {
  std::string text = std::to_string(count.cells) + (count.cells == 1 ? " cell changes" : " cells change");
  text += "; the levels then take " + GroupThousands(count.bits) + " of " + GroupThousands(count.budget) + " bits";
  if (count.bits > count.budget) text += " (" + GroupThousands(count.bits - count.budget) + " over)";
  return text;
}

ReplaceCount CountReplace(LevelEdits& document, int from, int to, int level, const CellRect* within) {
  ReplaceCount count;
  count.budget = BitBudget(document.LevelDataLength());
  const auto scratch = Scratch();
  int64_t total = 0;
  for (int index = 0; index < kLevelCount; ++index) {
    const PaintOutcome outcome = ReplaceInCopy(document, *scratch, from, to, level, index, within);
    count.cells += outcome.changedCells;
    total += outcome.changed ? scratch->LevelBits(index) : document.LevelBits(index);
  }
  count.bits = static_cast<int32_t>(total);
  return count;
}

int ReplaceKind(LevelEdits& document, int from, int to, int level, const CellRect* within) {
  if (!document.IsOpen()) return 0;
  int cells = 0;
  const auto scratch = Scratch();
  document.BeginStep("Replace Kind");
  for (int index = 0; index < kLevelCount; ++index) {
    const PaintOutcome outcome = ReplaceInCopy(document, *scratch, from, to, level, index, within);
    cells += outcome.changedCells;
    if (outcome.changed) document.EditLevel(index) = scratch->Level(index);
  }
  document.EndStep();
  return cells;
}
