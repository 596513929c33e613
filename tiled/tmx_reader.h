#pragma once

// Reads a level back from a Tiled map (TMX), as Tiled saves it: the layer's data in CSV, in
// base64 (raw, zlib or gzip) or as <tile> elements; an embedded tileset or an external .tsx; gids
// counted from each tileset's firstgid; whatever else Tiled adds (versions, ids, properties,
// object layers) is ignored. What does not describe one of our levels is refused with the reason:
// a map that is not orthogonal or not 28 x 14, more or fewer than one tile layer, a flipped or
// rotated tile, a tile that is not one of the ten cell kinds, zstd, a tileset whose tiles are not
// the ten kinds, a level that breaks the sprite rules.
//
// The files are bounded before they are parsed and the layer's data before it is decoded. XML is
// read by pugixml: a DOCTYPE is skipped unread, so no external entity is ever fetched and no
// entity is ever expanded (only the five of XML itself and character references are).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/level_grid.h"

// The largest map or tileset file read. Ours are about 3 KB; Tiled's, with object layers and
// properties, far below this.
constexpr std::size_t kMaxTiledFileBytes = std::size_t{1} << 20;

// The most tilesets a map may name, embedded or external (a level needs one of ten tiles): each
// is read once, however often the map names it, and a map naming more is refused unread.
constexpr std::size_t kMaxTilesets = 16;

// Gives the bytes of the external tileset a map names (its `source`, as written in the map), or
// false with the reason.
using TilesetLoader =
    std::function<bool(const std::string& source, std::vector<uint8_t>* bytes, std::string* error)>;

// Reads the cell kinds of the level a map's bytes describe, checked against the sprite rules
// (DescribeGridFault): LevelFromGrid then makes the level of them. False with the reason in
// *error (one line, without the map's name; a fault of an external tileset names the tileset);
// *grid is then unchanged.
bool ParseTmxLevel(const uint8_t* bytes, std::size_t size, const TilesetLoader& loadTileset, LevelGrid* grid,
                   std::string* error);

// Reads the map file at `path` (a regular file of at most kMaxTiledFileBytes); an external
// tileset is read relative to the map's folder, bounded the same way.
bool ReadTmxLevel(const std::string& path, LevelGrid* grid, std::string* error);
