/*
 * Changes level records in nested steps. Touch copies a record before its first change, and the
 * end of the outermost step compares those copies with the set and pushes the difference onto the
 * history. Undo and redo write such differences back, and either path marks the bit counts of the
 * levels involved as stale. Encodings rewrite the levels outside any step, so WithRewrite hands
 * their effect to the history separately.
 */
#include "document/level_edits.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "level/level_file.h"

namespace {

// UndoName and RedoName return references, so the empty name has to outlive the call.
const std::string kNoName;

bool IsLevel(int index) { return index >= 0 && index < kLevelCount; }

}  // namespace

LevelEdits::LevelEdits() : levels(std::make_unique<LevelSet>()) { levels->Reset(); }

LevelEdits::~LevelEdits() = default;

void LevelEdits::Load(const LevelSet& set, int32_t length) {
  TakeLevels(set, length);
  Changed();
}

// An open step must end before the set is replaced: its copies belong to the old levels and would
// otherwise be compared with the new ones.
void LevelEdits::TakeLevels(const LevelSet& set, int32_t length) {
  EndAllSteps();
  *levels = set;
  regionLength = length;
  open = true;
  history.Clear();
  counts.InvalidateAll();
}

// Unlike TakeLevels, drops a step under way instead of ending it. An EndStep that arrives later
// finds depth 0 and returns.
void LevelEdits::Close() {
  open = false;
  regionLength = 0;
  levels->Reset();
  history.Clear();
  counts.InvalidateAll();
  depth = 0;
  touched.clear();
}

bool LevelEdits::IsModified() const {
  if (history.IsModified()) return true;
  // A step under way is not in the history yet, so its copies are compared directly. A cell
  // painted and then painted back counts as unmodified.
  for (const RecordsChange::Before& record : touched) {
    if (std::memcmp(&record.second, &levels->Level(record.first), kLevelRecordSize) != 0) return true;
  }
  return false;
}

void LevelEdits::BeginStep(const std::string& name) {
  if (depth++ == 0) {
    stepName = name;
    stepShownBefore = stepShownAfter = -1;
    touched.clear();
  }
}

void LevelEdits::EndStep() {
  if (depth == 0) return;
  if (--depth > 0) return;
  // True when a record was touched, even if its bytes ended up equal. The listener runs last, when
  // the history already holds the step.
  const bool any = !touched.empty();
  RecordsChange step(stepName, touched, *levels);
  step.SetShownLevels(stepShownBefore, stepShownAfter);
  history.Push(std::move(step));
  touched.clear();
  if (any) Changed();
}

void LevelEdits::EndAllSteps() {
  if (depth == 0) return;
  // Collapses the nesting so that one EndStep closes it all: depth 3 becomes 1, then 0.
  depth = 1;
  EndStep();
}

// Must run before the record changes. The first copy in a step is kept, so the step spans from its
// start to its end however often the level is edited.
void LevelEdits::Touch(int level) {
  const auto same = [level](const RecordsChange::Before& record) { return record.first == level; };
  if (std::none_of(touched.begin(), touched.end(), same)) touched.emplace_back(level, levels->Level(level));
  counts.Invalidate(level);
}

// `level` must be a valid index. A step begun here stays open until EndStep or EndAllSteps, and
// the caller's writes through the reference tell no listener.
LevelRecord& LevelEdits::EditLevel(int level) {
  if (depth == 0) BeginStep("Edit Level");
  Touch(level);
  return levels->Level(level);
}

void LevelEdits::SetLevelRecord(int level, const LevelRecord& record) {
  if (!open || !IsLevel(level)) return;
  BeginStep("Edit Level");
  Touch(level);
  levels->Level(level) = record;
  EndStep();
  // Still inside an outer step, the EndStep above only lowered the depth and told nobody.
  // Otherwise it has already called the listener.
  if (InStep()) Changed();
}

void LevelEdits::ImportLevel(int level, const uint8_t* bytes, std::size_t size) {
  if (!open || !IsLevel(level)) return;
  BeginStep("Import Level");
  Touch(level);
  ImportLevelRecord(bytes, size, &levels->Level(level));
  EndStep();
}

const char* LevelEdits::LevelOpName(LevelOpKind kind) {
  switch (kind) {
    case LevelOpKind::Copy:
      return "Copy Level";
    case LevelOpKind::Swap:
      return "Swap Levels";
    case LevelOpKind::Move:
      return "Move Level";
    case LevelOpKind::Clear:
      break;
  }
  return "Clear Level";
}

int LevelEdits::ApplyLevelOp(LevelOpKind kind, int from, int to) {
  // Clear takes `from` for both places, so an unused `to` cannot fail the range check: Clear with
  // 7 and -1 works on 7 and returns 7.
  const LevelOp op{kind, from, kind == LevelOpKind::Clear ? from : to};
  if (!open || !IsLevel(op.from) || !IsLevel(op.to)) return -1;
  // The records the operation changes, kept as they were for the step.
  const LevelRange range = op.Touched();
  BeginStep(LevelOpName(kind));
  // Within an outer step the shown levels stay -1, since one operation does not speak for the
  // whole step.
  if (depth == 1) {
    // The editor shows `from` before the operation and the level that now holds it after.
    stepShownBefore = op.from;
    stepShownAfter = op.to;
  }
  for (int level = range.first; level < range.first + range.count; ++level) Touch(level);
  op.Apply(*levels);
  EndStep();
  return op.to;
}

const std::string& LevelEdits::UndoName() const {
  return history.CanUndo() ? history.NextUndo().Name() : kNoName;
}

const std::string& LevelEdits::RedoName() const {
  return history.CanRedo() ? history.NextRedo().Name() : kNoName;
}

int LevelEdits::Undo(int shownLevel) {
  // The step under way becomes the newest one in the history, so it is the one undone.
  EndAllSteps();
  return history.CanUndo() ? Stepped(history.Undo(*levels), shownLevel, true) : -1;
}

int LevelEdits::Redo(int shownLevel) {
  EndAllSteps();
  return history.CanRedo() ? Stepped(history.Redo(*levels), shownLevel, false) : -1;
}

int LevelEdits::Stepped(const RecordsChange& step, int shownLevel, bool undone) {
  for (int level : step.Levels()) counts.Invalidate(level);
  const int seen = undone ? step.ShownBefore() : step.ShownAfter();
  // For a swap of 3 and 8 made on level 3, undo gives 3 and redo gives 8.
  const int show = seen >= 0 && step.Changes(seen) ? seen : step.Changes(shownLevel) ? shownLevel : step.Level();
  Changed();
  return show;
}

BudgetFigures LevelEdits::Budget(int shownLevel) {
  BudgetFigures figures;
  figures.budget = BitBudget(regionLength);
  figures.total = counts.Total(*levels);
  figures.level = counts.Level(*levels, std::clamp(shownLevel, 0, kLevelCount - 1));
  return figures;
}

int32_t LevelEdits::LevelBits(int level) {
  return counts.Level(*levels, std::clamp(level, 0, kLevelCount - 1));
}

void LevelEdits::WithRewrite(const std::function<void(LevelSet&)>& encoding) {
  // With no step open, the difference between the two sets is the encoding's alone.
  EndAllSteps();
  const auto before = std::make_unique<LevelSet>(*levels);
  encoding(*levels);
  history.TakeRewrite(*before, *levels);
  counts.InvalidateAll();
}

int32_t LevelEdits::CountBits() {
  int32_t bits = 0;
  WithRewrite([&bits](LevelSet& set) { bits = CountLevelBits(set); });
  Changed();
  return bits;
}

bool LevelEdits::EncodeLevels(EncodedLevels* encoded) {
  bool fits = false;
  WithRewrite([&](LevelSet& set) { fits = EncodeForSave(set, regionLength, encoded); });
  // Told even when the stream does not fit, because the hidden tiles may have been rewritten all
  // the same.
  Changed();
  return fits;
}

void LevelEdits::MarkSaved() {
  // A step pushed after the mark would make the levels count as modified again.
  EndAllSteps();
  history.MarkSaved();
  Changed();
}

void LevelEdits::Changed() {
  if (changed) changed();
}
