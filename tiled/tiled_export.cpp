/*
 * Builds the text of maps, tileset and world in memory and pairs it with target paths; nothing is
 * written to disk here. The two functions at the end gather the files for a whole folder or for a
 * single level. The files refer to each other by bare name, so the shared name constants and
 * TmxFileName have to be used both for the references and for the paths.
 */
#include "tiled/tiled_export.h"

#include "render/png_file.h"
#include "render/level_picture.h"

namespace {

// The version of the TMX format the files follow (Tiled 1.8 reads and writes it).
const char kTmxVersion[] = "1.8";

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

std::string TmxFileName(int index) { return "Level " + std::to_string(index + 1) + ".tmx"; }

std::string TmxMapText(const LevelGrid& grid, int index) {
  std::string text;
  text.reserve(1600);
  text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The only layer has id 1 and there are no objects, hence 2 and 1 as the next free ids.
  text += "<map version=\"" + std::string(kTmxVersion) +
          "\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + std::to_string(kColumns) +
          "\" height=\"" + std::to_string(kRows) + "\" tilewidth=\"" + std::to_string(kBlockSize) +
          "\" tileheight=\"" + std::to_string(kBlockSize) + "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
  text += " <properties>\n  <property name=\"level\" type=\"int\" value=\"" + std::to_string(index + 1) +
          "\"/>\n </properties>\n";
  text += " <tileset firstgid=\"1\" source=\"" + std::string(kTilesetFileName) + "\"/>\n";
  text += " <layer id=\"1\" name=\"" + std::string(kTileLayerName) + "\" width=\"" + std::to_string(kColumns) +
          "\" height=\"" + std::to_string(kRows) + "\">\n  <data encoding=\"csv\">\n";
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      // Tile ids start at the tileset's firstgid, 1; gid 0 would be an empty cell.
      text += std::to_string(grid[y][x] + 1);
      // A comma follows each cell but the very last, also at the end of a row, because the line
      // break does not separate numbers.
      if (x + 1 < kColumns || y + 1 < kRows) text += ',';
    }
    text += '\n';
  }
  text += "</data>\n </layer>\n</map>\n";
  return text;
}

std::string TilesetText() {
  const std::string size = std::to_string(kBlockSize);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // As many columns as tiles: the picture is a single row, ten tiles of 16 pixels making it 160 x
  // 16.
  text += "<tileset version=\"" + std::string(kTmxVersion) + "\" name=\"cells\" tilewidth=\"" + size +
          "\" tileheight=\"" + size + "\" tilecount=\"" + std::to_string(kCellKinds) + "\" columns=\"" +
          std::to_string(kCellKinds) + "\">\n";
  text += " <image source=\"" + std::string(kTileImageFileName) + "\" width=\"" +
          std::to_string(kCellKinds * kBlockSize) + "\" height=\"" + size + "\"/>\n";
  // The kind is written out although it equals the id, because the TMX reader takes it from this
  // property and refuses a tile without one.
  for (int kind = 0; kind < kCellKinds; ++kind) {
    text += " <tile id=\"" + std::to_string(kind) + "\">\n  <properties>\n   <property name=\"kind\" type=\"int\" value=\"" +
            std::to_string(kind) + "\"/>\n  </properties>\n </tile>\n";
  }
  text += "</tileset>\n";
  return text;
}

std::string WorldText() {
  std::string text = "{\n    \"maps\": [\n";
  for (int i = 0; i < kLevelCount; ++i) {
    // The step is a map plus one block. Index 6 falls in column 1 of row 1, so with maps of 448 x
    // 224 pixels it lies at x 464, y 240.
    const int x = (i % kWorldColumns) * (kMapWidth + kBlockSize);
    const int y = (i / kWorldColumns) * (kMapHeight + kBlockSize);
    // JSON allows no comma after the last element, so the last map gets only a line break.
    text += "        {\n            \"fileName\": \"" + TmxFileName(i) + "\",\n            \"height\": " +
            std::to_string(kMapHeight) + ",\n            \"width\": " + std::to_string(kMapWidth) +
            ",\n            \"x\": " + std::to_string(x) + ",\n            \"y\": " + std::to_string(y) +
            "\n        }" + (i + 1 < kLevelCount ? ",\n" : "\n");
  }
  text += "    ],\n    \"onlyShowAdjacentMaps\": false,\n    \"type\": \"world\"\n}\n";
  return text;
}

std::vector<FileToWrite> TiledFolderFiles(const LevelSet& levels, const IndexedImage& sheet,
                                          const std::string& folder) {
  std::vector<FileToWrite> files;
  // Three files besides the maps: the picture, the tileset and the world.
  files.reserve(kLevelCount + 3);
  files.push_back({PathIn(folder, kTileImageFileName), EncodePng(sheet)});
  files.push_back({PathIn(folder, kTilesetFileName), Bytes(TilesetText())});
  for (int i = 0; i < kLevelCount; ++i) {
    files.push_back({PathIn(folder, TmxFileName(i)), Bytes(TmxMapText(ShownGrid(levels, i), i))});
  }
  files.push_back({PathIn(folder, kWorldFileName), Bytes(WorldText())});
  return files;
}

std::vector<FileToWrite> TiledLevelFiles(const LevelSet& levels, const IndexedImage& sheet, int index,
                                         const std::string& mapPath) {
  // The tileset and picture go beside the map whatever the map is called, since the map names
  // "cells.tsx" without a folder. Their names are fixed, so maps exported into one folder share
  // them.
  const std::string folder = FolderOf(mapPath);
  return {{mapPath, Bytes(TmxMapText(ShownGrid(levels, index), index))},
          {PathIn(folder, kTilesetFileName), Bytes(TilesetText())},
          {PathIn(folder, kTileImageFileName), EncodePng(sheet)}};
}
