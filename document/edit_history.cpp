#include "document/edit_history.h"

#include <algorithm>

void EditHistory::Clear() {
  steps.clear();
  steps.shrink_to_fit();
  done = 0;
  saved = 0;
  modified = false;
}

void EditHistory::MarkSaved() {
  saved = static_cast<long>(done);
  modified = false;
}

bool EditHistory::DiffersFromSaved() const {
  if (saved < 0) return true;
  const std::size_t first = std::min(static_cast<std::size_t>(saved), done);
  const std::size_t last = std::max(static_cast<std::size_t>(saved), done);
  // Each byte the steps between the two states change: its value at the earlier state (before
  // the first of them changed it) and at the later one (after the last).
  std::vector<int16_t> earlier(kLevelSetSize, -1), later(kLevelSetSize, -1);
  std::vector<uint16_t> offsets;
  for (std::size_t i = first; i < last; ++i) {
    for (const RecordsChange::ByteChange& change : steps[i].bytes) {
      if (earlier[change.offset] < 0) {
        earlier[change.offset] = change.before;
        offsets.push_back(change.offset);
      }
      later[change.offset] = change.after;
    }
  }
  return std::any_of(offsets.begin(), offsets.end(),
                     [&](uint16_t offset) { return earlier[offset] != later[offset]; });
}

void EditHistory::Push(RecordsChange step) {
  if (step.Empty()) return;
  // The saved state lay among the steps dropped now: no undo can reach it any more.
  if (saved > static_cast<long>(done)) saved = -1;
  steps.erase(steps.begin() + static_cast<long>(done), steps.end());
  steps.push_back(std::move(step));
  ++done;
  Update();
}

const RecordsChange& EditHistory::Undo(LevelSet& levels) {
  const RecordsChange& step = steps[--done];
  step.Undo(levels);
  Update();
  return step;
}

const RecordsChange& EditHistory::Redo(LevelSet& levels) {
  const RecordsChange& step = steps[done++];
  step.Do(levels);
  Update();
  return step;
}

void EditHistory::TakeRewrite(const LevelSet& before, const LevelSet& after) {
  RecordsChange rest;
  // The whole set is compared, in one pass over its records.
  std::vector<RecordsChange::Before> records;
  for (int i = 0; i < kLevelCount; ++i) records.emplace_back(i, before.Level(i));
  rest = RecordsChange(std::string(), records, after);
  if (rest.Empty()) return;
  if (done > 0) steps[done - 1].TakeAfter(rest);
  for (std::size_t i = done; i < steps.size() && !rest.Empty(); ++i) rest = steps[i].TakeBefore(rest);
  Update();
}

std::size_t EditHistory::MemoryBytes() const {
  std::size_t total = sizeof(*this) + (steps.capacity() - steps.size()) * sizeof(RecordsChange);
  for (const RecordsChange& step : steps) total += step.MemoryBytes();
  return total;
}
