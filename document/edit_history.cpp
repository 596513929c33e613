#include "document/edit_history.h"

void EditHistory::Clear() {
  steps.clear();
  steps.shrink_to_fit();
  done = 0;
  saved = 0;
}

void EditHistory::Push(RecordsChange step) {
  if (step.Empty()) return;
  // The saved state lay among the steps dropped now: no undo can reach it any more.
  if (saved > static_cast<long>(done)) saved = -1;
  steps.erase(steps.begin() + static_cast<long>(done), steps.end());
  steps.push_back(std::move(step));
  ++done;
}

const RecordsChange& EditHistory::Undo(LevelSet& levels) {
  const RecordsChange& step = steps[--done];
  step.Undo(levels);
  return step;
}

const RecordsChange& EditHistory::Redo(LevelSet& levels) {
  const RecordsChange& step = steps[done++];
  step.Do(levels);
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
}

std::size_t EditHistory::MemoryBytes() const {
  std::size_t total = sizeof(*this) + (steps.capacity() - steps.size()) * sizeof(RecordsChange);
  for (const RecordsChange& step : steps) total += step.MemoryBytes();
  return total;
}
