/*
 * Converts between a level record and the fixed layout of an exported level file, and names such
 * files. Export writes every byte of the layout; import repairs content as it reads, so it has no
 * failure to report.
 */
#include "level/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>


std::string LevelFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Level %i.mirk", index + 1);
  return name;
}

void ExportLevelRecord(const LevelRecord& record, uint8_t out[kLevelFileSize]) {
  std::memcpy(out + kLevelFileCells, record.cells, sizeof record.cells);
  const int count = std::min<int>(record.groupCount, kMaxGroupSprites);
  for (int i = 0; i < kMaxGroupSprites; ++i) {
    uint8_t* pair = out + kLevelFilePairs + 2 * i;
    pair[0] = i < count ? record.groupX[i] : kLevelFileFreePair;
    pair[1] = i < count ? record.groupY[i] : kLevelFileFreePair;
  }
  out[kLevelFileSingle] = record.singleX;
  out[kLevelFileSingle + 1] = record.singleY;
}

void ImportLevelRecord(const uint8_t* bytes, std::size_t size, LevelRecord* record) {
  uint8_t file[kLevelFileSize] = {};
  // With size 0 bytes may be null, which memcpy must not be given even for a length of 0.
  if (size > 0) std::memcpy(file, bytes, std::min(size, kLevelFileSize));

  uint8_t* cells = &record->cells[0][0];
  for (std::size_t i = 0; i < sizeof record->cells; ++i) {
    cells[i] = static_cast<uint8_t>(file[kLevelFileCells + i] & 7);
  }

  int count = 0;
  while (count < kMaxGroupSprites) {
    const uint8_t x = file[kLevelFilePairs + 2 * count];
    const uint8_t y = file[kLevelFilePairs + 2 * count + 1];
    // The free pair 0xFF 0xFF is off the grid too, so it ends the list; pairs after it are not
    // read.
    if (x >= kColumns || y >= kRows) break;
    record->groupX[count] = x;
    record->groupY[count] = y;
    ++count;
  }

  record->singleX = std::min<uint8_t>(file[kLevelFileSingle], kColumns - 1);
  record->singleY = std::min<uint8_t>(file[kLevelFileSingle + 1], kRows - 1);

  if (count == 0) {
    count = 1;
    record->groupX[0] = 0;
    record->groupY[0] = 0;
  }
  // Only a lone group sprite is moved off the single sprite: with several, the editing rules can
  // still remove the coinciding one, which a lone one cannot be.
  if (count == 1 && record->groupX[0] == record->singleX && record->groupY[0] == record->singleY) {
    // A sprite at (5, 3) goes to (4, 3). In column 0 it goes right to column 1, since 0 - 1 would
    // be stored as 255.
    record->groupX[0] = record->groupX[0] != 0 ? static_cast<uint8_t>(record->groupX[0] - 1) : 1;
  }
  record->groupCount = static_cast<uint8_t>(count);
}
