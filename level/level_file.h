#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"

// An exported level file: 408 bytes, no header. The cells (392 bytes, row by row), then seven
// (column, row) pairs for the group sprites in slot order, free slots written as 0xFF 0xFF, then
// the single sprite's column and row.
constexpr std::size_t kLevelFileSize = 408;
constexpr std::size_t kLevelFileCells = 0;
constexpr std::size_t kLevelFilePairs = 392;
constexpr std::size_t kLevelFileSingle = 406;
constexpr uint8_t kLevelFileFreePair = 0xFF;

// "Level 1.mirk" for index 0 up to "Level 50.mirk" for index 49.
std::string LevelFileName(int index);

void ExportLevelRecord(const LevelRecord& record, uint8_t out[kLevelFileSize]);

// Turns any content into a valid level: a short file reads as if padded with zeros, bytes after
// the first 408 are ignored, cells keep their low three bits, the pair list ends at the first
// pair off the grid, the single sprite is clamped to the grid. A level without group sprites gets
// one at (0, 0), and a lone group sprite on the single sprite's cell moves one column aside.
// Slots beyond the new count keep their old (meaningless) bytes.
void ImportLevelRecord(const uint8_t* bytes, std::size_t size, LevelRecord* record);

// Reads the first kLevelFileSize bytes of a level file (fewer when the file is shorter); the rest
// of a longer file is never read. False, with a short text in error, when the file cannot be
// opened or read, or is not a regular file (a named pipe is refused, never waited on).
bool ReadLevelFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error = nullptr);
