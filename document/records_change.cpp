/*
 * Keeps a step as a list of changed bytes, addressed by their offset in the whole level set. The
 * constructor builds the list by comparing records, and Do and Undo write one side of it back. The
 * list stays sorted by offset, which the level lookups and the two merges with an encoding's
 * rewrite depend on.
 */
#include "document/records_change.h"

#include <algorithm>

namespace {

// Offsets run on from record 0 through all the others, so the records must lie back to back.
const uint8_t* SetBytes(const LevelSet& levels) { return levels.Record(0); }
uint8_t* SetBytes(LevelSet& levels) { return levels.Record(0); }

}  // namespace

RecordsChange::RecordsChange(std::string name_, const std::vector<Before>& before, const LevelSet& after)
    : name(std::move(name_)) {
  const uint8_t* now = SetBytes(after);
  for (const Before& record : before) {
    const auto* old = reinterpret_cast<const uint8_t*>(&record.second);
    const std::size_t start = kLevelRecordSize * static_cast<std::size_t>(record.first);
    // Follows the touched records until a first byte is kept. If 5 was touched but not changed and
    // then 2 was changed, this ends as 2.
    if (bytes.empty()) level = record.first;
    for (std::size_t i = 0; i < kLevelRecordSize; ++i) {
      if (old[i] != now[start + i]) {
        bytes.push_back({static_cast<uint16_t>(start + i), old[i], now[start + i]});
      }
    }
  }
  // Records come in the order they were touched, which need not be ascending.
  std::sort(bytes.begin(), bytes.end(),
            [](const ByteChange& a, const ByteChange& b) { return a.offset < b.offset; });
}

std::vector<int> RecordsChange::Levels() const {
  std::vector<int> levels;
  for (const ByteChange& change : bytes) {
    // With records of 409 bytes, offset 1230 belongs to level 3, which starts at 1227. Sorted
    // offsets keep a level's bytes together, so comparing with the last index is enough to avoid
    // duplicates.
    const int index = change.offset / static_cast<int>(kLevelRecordSize);
    if (levels.empty() || levels.back() != index) levels.push_back(index);
  }
  return levels;
}

bool RecordsChange::Changes(int index) const {
  const auto first = static_cast<uint16_t>(kLevelRecordSize * static_cast<std::size_t>(index));
  // Finds the first change at or after the record's start, then checks that it lies before the
  // record's end. For level 2 that is 818 to 1226.
  const auto it = std::lower_bound(bytes.begin(), bytes.end(), first,
                                   [](const ByteChange& c, uint16_t offset) { return c.offset < offset; });
  return it != bytes.end() && it->offset < first + kLevelRecordSize;
}

void RecordsChange::Do(LevelSet& levels) const {
  uint8_t* set = SetBytes(levels);
  for (const ByteChange& change : bytes) set[change.offset] = change.after;
}

void RecordsChange::Undo(LevelSet& levels) const {
  uint8_t* set = SetBytes(levels);
  for (const ByteChange& change : bytes) set[change.offset] = change.before;
}

// Merges two sorted lists. A byte this step took from 5 to 9 and the rewrite took on to 7 becomes
// 5 to 7; rewritten back to 5, it drops out. Bytes only the rewrite changed join as they are.
void RecordsChange::TakeAfter(const RecordsChange& rewrite) {
  std::vector<ByteChange> merged;
  merged.reserve(bytes.size() + rewrite.bytes.size());
  auto mine = bytes.begin();
  for (const ByteChange& change : rewrite.bytes) {
    while (mine != bytes.end() && mine->offset < change.offset) merged.push_back(*mine++);
    if (mine != bytes.end() && mine->offset == change.offset) {
      // Rewritten after this step changed it: the step now ends at the rewritten value.
      if (mine->before != change.after) merged.push_back({change.offset, mine->before, change.after});
      ++mine;
    } else {
      merged.push_back(change);
    }
  }
  merged.insert(merged.end(), mine, bytes.end());
  bytes = std::move(merged);
}

// The step is undone, so the set holds its `before` values. If the rewrite turns 5 into 7, a
// change from 5 to 9 becomes 7 to 9. The bytes returned are those this step does not write, so
// their rewritten values survive redoing it.
RecordsChange RecordsChange::TakeBefore(const RecordsChange& rewrite) {
  RecordsChange rest;
  auto mine = bytes.begin();
  for (const ByteChange& change : rewrite.bytes) {
    while (mine != bytes.end() && mine->offset < change.offset) ++mine;
    if (mine != bytes.end() && mine->offset == change.offset) {
      mine->before = change.after;
    } else {
      rest.bytes.push_back(change);
    }
  }
  return rest;
}

std::size_t RecordsChange::MemoryBytes() const {
  // Capacity is counted rather than size, as TakeAfter reserves room for both lists and may fill
  // less.
  const std::size_t text = name.capacity() > 15 ? name.capacity() + 1 : 0;  // beyond the short-string buffer
  return sizeof(*this) + bytes.capacity() * sizeof(ByteChange) + text;
}
