// Any bytes as a Tiled map (and, after the first NUL byte, as the external tileset "cells.tsx" it
// names; without one, our own tileset): a read either is refused with a one-line reason or gives
// a grid that keeps the sprite rules, whose level shows that grid, and whose map, written as
// mirk writes it, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "tiled/tiled_export.h"
#include "tiled/tmx_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Read(const uint8_t* bytes, std::size_t size, const std::vector<uint8_t>& tileset, LevelGrid* grid,
          std::string* error) {
  const TilesetLoader loader = [&tileset](const std::string& source, std::vector<uint8_t>* out, std::string* fault) {
    if (source != kTilesetFileName) {
      *fault = "cannot open (No such file or directory)";
      return false;
    }
    *out = tileset;
    return true;
  };
  return ParseTmxLevel(bytes, size, loader, grid, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const std::size_t mapSize = nul ? static_cast<std::size_t>(nul - data) : size;
  // Exact sizes on the heap: overreads are caught.
  const std::vector<uint8_t> map(data, data + mapSize);
  const std::string ours = TilesetText();
  const std::vector<uint8_t> tileset = nul ? std::vector<uint8_t>(nul + 1, data + size)
                                           : std::vector<uint8_t>(ours.begin(), ours.end());

  LevelGrid grid;
  std::memset(&grid, 0xEE, sizeof grid);
  std::string error;
  if (!Read(map.data(), map.size(), tileset, &grid, &error)) {
    Check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  Check(DescribeGridFault(grid).empty());

  // Into a record of garbage, as a loaded level may hold anything the import replaces.
  LevelSet levels;
  std::memset(&levels.Level(0), 0xA5, sizeof(LevelRecord));
  Check(LevelFromGrid(grid, &levels.Level(0)).empty());
  Check(ShownGrid(levels, 0) == grid);

  const std::string again = TmxMapText(grid, 0);
  const std::vector<uint8_t> againBytes(again.begin(), again.end());
  const std::vector<uint8_t> ourTileset(ours.begin(), ours.end());
  LevelGrid reread;
  Check(Read(againBytes.data(), againBytes.size(), ourTileset, &reread, &error));
  Check(reread == grid);
  return 0;
}
