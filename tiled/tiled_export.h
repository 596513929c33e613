#pragma once

// Levels as Tiled maps: each level an orthogonal map of 28 x 14 cells of 16 x 16 pixels with one
// tile layer "cells" in CSV, over the tileset "cells.tsx" of the ten blocks (tile id = cell kind,
// each tile with its kind as the property "kind", the picture "cells.png"), and a Tiled world
// "levels.world" that lays the 50 maps out five to a row.

#include <string>
#include <vector>

#include "core/file_set.h"
#include "core/path_names.h"
#include "level/level_grid.h"
#include "level/level_set.h"
#include "render/indexed_image.h"

constexpr char kTilesetFileName[] = "cells.tsx";
constexpr char kTileImageFileName[] = "cells.png";
constexpr char kWorldFileName[] = "levels.world";
constexpr char kTileLayerName[] = "cells";
constexpr int kWorldColumns = 5;

// "Level 1.tmx" for index 0 up to "Level 50.tmx" for index 49.
std::string TmxFileName(int index);

// The map of level `index` (0 to 49) showing `grid`, with the property "level" (index + 1).
std::string TmxMapText(const LevelGrid& grid, int index);
// cells.tsx: the ten 16 x 16 tiles of cells.png.
std::string TilesetText();
// levels.world: "Level 1.tmx" to "Level 50.tmx", five to a row with a cell's gap between them.
std::string WorldText();

// Every file of an export of all levels into `folder`: cells.png (the sheet's PNG), cells.tsx,
// "Level 1.tmx" to "Level 50.tmx" and levels.world, in that order.
std::vector<FileToWrite> TiledFolderFiles(const LevelSet& levels, const IndexedImage& sheet,
                                          const std::string& folder);
// The files of an export of level `index` as the map `mapPath`: the map, then cells.tsx and
// cells.png in the map's folder.
std::vector<FileToWrite> TiledLevelFiles(const LevelSet& levels, const IndexedImage& sheet, int index,
                                         const std::string& mapPath);
