#pragma once

#include "level/level_set.h"

// The record as the next save leaves it: a save counts the levels, then encodes them, and each
// pass rewrites the tiles hidden under the sprites (a sprite's cell takes its left neighbour, or 0
// in a sparse row). Done on a copy by the encoder itself; `record` does not change. Every level
// is encoded on its own rows alone, so one record gives the same tiles as the whole set would.
LevelRecord RecordAsSaved(const LevelRecord& record);
