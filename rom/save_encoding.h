#pragma once

#include <cstdint>
#include <vector>

#include "level/level_set.h"

// The bits the level data region holds. 64 bits wide: a hand-edited region can hold more than
// 2^31 bits.
int64_t BitBudget(int32_t regionLength);

// The first step of a save: the whole set encoded with no buffer, only counting. Like every
// encoding it may rewrite the tiles hidden under sprites.
int32_t CountLevelBits(LevelSet& levels);

// The second step: encodes into a zero-filled buffer as long as the region (at most
// kLongestStreamBytes) and returns the stream's total length in bits. When the stream fits the
// region, `bytes` holds exactly its (total + 7) / 8 bytes, the unused low bits of the last byte 0.
int32_t EncodeLevelData(LevelSet& levels, int32_t regionLength, std::vector<uint8_t>* bytes);

// True when a stream of `bits` bits can be saved into the region.
bool StreamFits(int64_t bits, int32_t regionLength);

struct EncodedLevels {
  int32_t bits = 0;     // the total of the encoding that decided; refused when above budget
  int64_t budget = 0;   // regionLength * 8
  std::vector<uint8_t> bytes;  // (bits + 7) / 8 bytes to write at the region's start
};

// Both steps of a save in their order: count, check, encode, check again (the count does not
// bound the second encoding, which starts from the set the count left). False: too large, with
// `bits` the total that did not fit.
bool EncodeForSave(LevelSet& levels, int32_t regionLength, EncodedLevels* out);
