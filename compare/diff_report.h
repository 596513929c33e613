#pragma once

// A comparison in words: the text mirk diff prints, its JSON for scripts, and the status line of
// the editor's comparison. One wording for every front end.

#include <cstddef>
#include <string>

#include "compare/rom_diff.h"

// Per level that differs, "Level N: C cells differ; bits B → A", then each cell as "(x, y) 3→5"
// and each sprite's move; a closing count of cells and levels, or one line saying the levels are
// the same; then the bytes outside the level data.
std::string DiffText(const RomDiff& diff);

// The same as one JSON object, ending in a line break.
std::string DiffJson(const RomDiff& diff);

// "12 cells in 3 levels differ from hack-base.nes", or that none does.
std::string ComparisonStatus(std::size_t cells, std::size_t levels, const std::string& otherName);
