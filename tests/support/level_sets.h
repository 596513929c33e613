#pragma once
// Level sets made from a seed, for the tests and the benchmarks.

#include <cstring>
#include <random>
#include <string>

#include "level/level_set.h"

// Runs of one to six cells of a tile kind in every row; group sprites in columns 1, 5, 9, ...
// (apart from each other) in rows 0 to 12, the single sprite in row 13.
void MakeLevels(LevelSet* levels, unsigned seed);

// As MakeLevels, with rows 2 to 13 of each level plain (one kind each), so that the 50 levels
// fit the 5,506 bytes of the shipped layout's level data region.
void MakeFittingLevels(LevelSet* levels, unsigned seed);

// Every row coding (one kind, two, four, more, sparse, runs), sprites crowded into two rows of a
// level over the tiles they hide, and junk in the free group slots: what the encoder finds
// hardest. Draws on `random`, so that successive calls give different sets.
void MakeEveryCodingLevels(std::mt19937& random, LevelSet* levels);

// What `mirk dump` prints for a level set: "Level N", then each row's cells as the editor shows
// them, one digit a cell.
std::string DumpText(const LevelSet& levels);

// The same bytes: one record, or the whole set.
inline bool SameRecord(const LevelRecord& a, const LevelRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameLevels(const LevelSet& a, const LevelSet& b) {
  return std::memcmp(a.Record(0), b.Record(0), kLevelSetSize) == 0;
}
