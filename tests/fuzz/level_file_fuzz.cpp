// Any bytes as an exported level file: the imported level must be valid, bytes after the first
// 408 must not matter, and exporting the level and importing it again must give it back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "level/level_file.h"
#include "level/level_set.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckValid(const LevelRecord& r) {
  Check(r.groupCount >= 1 && r.groupCount <= kMaxGroupSprites);
  for (int s = 0; s < r.groupCount; ++s) Check(r.groupX[s] < kColumns && r.groupY[s] < kRows);
  Check(r.singleX < kColumns && r.singleY < kRows);
  // A lone group sprite never shares the single sprite's cell.
  if (r.groupCount == 1) Check(r.groupX[0] != r.singleX || r.groupY[0] != r.singleY);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) Check(r.cells[y][x] < kTileKinds);
}

// The fields that carry meaning; free group slots do not.
bool SameLevel(const LevelRecord& a, const LevelRecord& b) {
  if (a.groupCount != b.groupCount || a.singleX != b.singleX || a.singleY != b.singleY) return false;
  for (int s = 0; s < a.groupCount; ++s)
    if (a.groupX[s] != b.groupX[s] || a.groupY[s] != b.groupY[s]) return false;
  return std::equal(&a.cells[0][0], &a.cells[0][0] + kRows * kColumns, &b.cells[0][0]);
}

// Starts from garbage, as a record of a loaded level set may hold anything the import replaces.
LevelRecord Import(const uint8_t* bytes, std::size_t size) {
  LevelRecord record;
  std::fill_n(reinterpret_cast<uint8_t*>(&record), sizeof record, 0xA5);
  ImportLevelRecord(bytes, size, &record);
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);  // exact size on the heap: overreads are caught
  const LevelRecord imported = Import(file.data(), file.size());
  CheckValid(imported);

  if (size > kLevelFileSize) {
    std::vector<uint8_t> first(data, data + kLevelFileSize);
    Check(SameLevel(imported, Import(first.data(), first.size())));
  }

  uint8_t exported[kLevelFileSize];
  ExportLevelRecord(imported, exported);
  Check(SameLevel(imported, Import(exported, sizeof exported)));
  return 0;
}
