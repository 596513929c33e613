#include "tiled/tmx_reader.h"

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <iterator>
#include <map>

#include "core/file_io.h"
#include "level/level_grid.h"
#include "tiled/layer_data.h"
#include "tiled/tiled_export.h"

namespace {

constexpr std::size_t kLayerCells = std::size_t{kColumns} * kRows;

// pugixml's defaults without parse_doctype: a DOCTYPE and its internal subset are skipped, never
// kept, and no entity but the five of XML and character references is ever expanded.
constexpr unsigned kParseOptions = pugi::parse_default & ~pugi::parse_doctype;

// Tiled's JSON formats start with an object; XML never does.
bool LooksLikeJson(const uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;  // a UTF-8 byte order mark
  while (i < size && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  return i < size && bytes[i] == '{';
}

bool Parse(const uint8_t* bytes, std::size_t size, pugi::xml_document* document, std::string* error) {
  if (LooksLikeJson(bytes, size)) {
    *error = "a Tiled JSON file (.tmj or .tsj), which is not read: save the map in Tiled as TMX "
             "(.tmx, its tileset as .tsx)";
    return false;
  }
  const pugi::xml_parse_result result = document->load_buffer(bytes, size, kParseOptions, pugi::encoding_auto);
  if (!result) {
    *error = std::string("not an XML file (") + result.description() + " at byte " + std::to_string(result.offset) +
             ")";
    return false;
  }
  return true;
}

// A whole number written with digits only, up to `max`.
bool ParseNumber(const char* text, uint32_t max, uint32_t* value) {
  if (*text == '\0') return false;
  uint64_t number = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(*c - '0');
    if (number > max) return false;
  }
  *value = static_cast<uint32_t>(number);
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The value of the property `name` of an element, or null.
const char* PropertyValue(const pugi::xml_node& element, const char* name) {
  for (const pugi::xml_node property : element.child("properties").children("property")) {
    if (std::strcmp(property.attribute("name").value(), name) == 0) {
      const pugi::xml_attribute value = property.attribute("value");
      // A multi-line string property keeps its value as the element's text.
      return value ? value.value() : property.child_value();
    }
  }
  return nullptr;
}

// A tileset as the map uses it: the kind of each of its ten tiles, from its firstgid on.
struct KindTileset {
  uint32_t firstGid = 0;
  std::array<uint8_t, kCellKinds> kindOfTile{};
};

// Reads which kind each tile of a <tileset> element stands for: ten tiles, ids 0 to 9, each with
// the property "kind", the ten kinds once each.
bool ReadTileKinds(const pugi::xml_node& tileset, KindTileset* kinds, std::string* fault) {
  uint32_t count = 0;
  const pugi::xml_attribute tileCount = tileset.attribute("tilecount");
  if (tileCount && (!ParseNumber(tileCount.value(), UINT32_MAX, &count) || count != kCellKinds)) {
    *fault = "it has " + std::string(tileCount.value()) + " tiles, not 10";
    return false;
  }
  std::array<bool, kCellKinds> tileSeen{}, kindSeen{};
  for (const pugi::xml_node tile : tileset.children("tile")) {
    uint32_t id = 0;
    if (!ParseNumber(tile.attribute("id").value(), kCellKinds - 1, &id)) {
      *fault = "it has a tile " + Quoted(tile.attribute("id").value()) + " beside the ten tiles 0 to 9";
      return false;
    }
    const char* kindText = PropertyValue(tile, "kind");
    if (!kindText) continue;  // a tile with other data only; told below as one without a kind
    uint32_t kind = 0;
    if (!ParseNumber(kindText, kCellKinds - 1, &kind)) {
      *fault = "tile " + std::to_string(id) + " has the kind " + Quoted(kindText) + ", not 0 to 9";
      return false;
    }
    if (tileSeen[id] || kindSeen[kind]) {
      *fault = tileSeen[id] ? "tile " + std::to_string(id) + " is described twice"
                            : "two tiles have the kind " + std::to_string(kind);
      return false;
    }
    tileSeen[id] = kindSeen[kind] = true;
    kinds->kindOfTile[id] = static_cast<uint8_t>(kind);
  }
  for (uint32_t id = 0; id < kCellKinds; ++id) {
    if (!tileSeen[id]) {
      *fault = "tile " + std::to_string(id) + " has no property \"kind\"";
      return false;
    }
  }
  return true;
}

// Reads the map's tilesets: embedded ones and the external ones `loadTileset` gives, each
// external one once however often the map names it.
bool ReadTilesets(const pugi::xml_node& map, const TilesetLoader& loadTileset, std::vector<KindTileset>* tilesets,
                  std::string* error) {
  const auto references = map.children("tileset");
  const std::size_t count = static_cast<std::size_t>(std::distance(references.begin(), references.end()));
  if (count > kMaxTilesets) {
    *error = "the map names " + std::to_string(count) + " tilesets; a level needs one, and at most " +
             std::to_string(kMaxTilesets) + " are read";
    return false;
  }
  std::map<std::string, KindTileset> read;  // the external tilesets by their source
  for (const pugi::xml_node reference : references) {
    KindTileset kinds;
    if (!ParseNumber(reference.attribute("firstgid").value(), ~kGidFlagBits, &kinds.firstGid) || kinds.firstGid == 0) {
      *error = "a tileset has no valid firstgid";
      return false;
    }
    const pugi::xml_attribute source = reference.attribute("source");
    const auto known = source ? read.find(source.value()) : read.end();
    if (known != read.end()) {
      kinds.kindOfTile = known->second.kindOfTile;
      tilesets->push_back(kinds);
      continue;
    }
    std::string name, fault;
    pugi::xml_document external;
    pugi::xml_node tileset = reference;
    if (source) {
      name = "tileset " + Quoted(source.value());
      std::vector<uint8_t> bytes;
      if (!loadTileset(source.value(), &bytes, &fault)) {
        // One that does not open was most likely left behind when the map was copied or moved.
        const bool missing = fault.rfind("cannot open", 0) == 0;
        *error = name + ": " + fault +
                 (missing ? "; an external tileset must stay where the map names it, beside the map" : "");
        return false;
      }
      if (!Parse(bytes.data(), bytes.size(), &external, &fault)) {
        *error = name + ": " + fault;
        return false;
      }
      tileset = external.document_element();
      if (std::strcmp(tileset.name(), "tileset") != 0) {
        *error = name + ": not a Tiled tileset (its root element is <" + tileset.name() + ">)";
        return false;
      }
    } else {
      name = "the tileset " + Quoted(reference.attribute("name").value());
    }
    if (!ReadTileKinds(tileset, &kinds, &fault)) {
      *error = name + ": its tiles are not the ten cell kinds (" + fault + ")";
      return false;
    }
    if (source) read.emplace(source.value(), kinds);
    tilesets->push_back(kinds);
  }
  return true;
}

// The tile layers of the map, also those inside group layers, however deeply nested (walked
// without recursion: a hostile file may nest groups a hundred thousand deep).
std::vector<pugi::xml_node> TileLayers(const pugi::xml_node& map) {
  std::vector<pugi::xml_node> layers, parents{map};
  while (!parents.empty()) {
    const pugi::xml_node parent = parents.back();
    parents.pop_back();
    for (const pugi::xml_node child : parent.children()) {
      if (std::strcmp(child.name(), "layer") == 0) layers.push_back(child);
      if (std::strcmp(child.name(), "group") == 0) parents.push_back(child);
    }
  }
  return layers;
}

bool ReadLayerGids(const pugi::xml_node& layer, std::vector<uint32_t>* gids, std::string* error) {
  const pugi::xml_node data = layer.child("data");
  if (!data) {
    *error = "the tile layer has no data";
    return false;
  }
  if (data.child("chunk")) {
    *error = "the tile layer is stored in chunks, as in an infinite map";
    return false;
  }
  const std::string encoding = data.attribute("encoding").value();
  if (encoding == "csv") return ParseCsvGids(data.child_value(), kLayerCells, gids, error);
  if (encoding == "base64") {
    return DecodeBase64Gids(data.child_value(), data.attribute("compression").value(), kLayerCells, gids, error);
  }
  if (!encoding.empty()) {
    *error = "the tile layer's data has an unknown encoding " + Quoted(encoding);
    return false;
  }
  // The oldest form: one <tile gid="..."/> per cell, a missing gid an empty cell.
  gids->clear();
  for (const pugi::xml_node tile : data.children("tile")) {
    uint32_t gid = 0;
    const pugi::xml_attribute value = tile.attribute("gid");
    if (gids->size() == kLayerCells || (value && !ParseNumber(value.value(), UINT32_MAX, &gid))) {
      *error = gids->size() == kLayerCells ? "the tile layer holds more than 392 cells"
                                           : "the tile layer holds a gid that is not a number";
      return false;
    }
    gids->push_back(gid);
  }
  if (gids->size() != kLayerCells) {
    *error = "the tile layer holds " + std::to_string(gids->size()) + " cells, not 392";
    return false;
  }
  return true;
}

// One of an element's size attributes: a whole number, blanks around it allowed. False with the
// reason in words when it is missing or not a number.
bool ReadSize(const pugi::xml_node& element, const char* attribute, const char* what, uint32_t* value,
              std::string* error) {
  std::string text = element.attribute(attribute).value();
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  const std::string number = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (ParseNumber(number.c_str(), UINT32_MAX, value)) return true;
  *error = text.empty() ? std::string(what) + " has no " + attribute
                        : std::string(what) + "'s " + attribute + " " + Quoted(text) + " is not a number";
  return false;
}

bool HasSize(const pugi::xml_node& element, const char* what, std::string* error) {
  uint32_t width = 0, height = 0;
  if (!ReadSize(element, "width", what, &width, error) || !ReadSize(element, "height", what, &height, error)) {
    return false;
  }
  if (width == static_cast<uint32_t>(kColumns) && height == static_cast<uint32_t>(kRows)) return true;
  *error = std::string(what) + " is " + std::to_string(width) + " x " + std::to_string(height) +
           " cells, not 28 x 14";
  return false;
}

// The kind of the cell at (x, y) whose gid is `gid`.
bool KindOfGid(uint32_t gid, const std::vector<KindTileset>& tilesets, int x, int y, uint8_t* kind,
               std::string* error) {
  const std::string cell = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  if (gid & kGidFlagBits) {
    *error = cell + " holds a flipped or rotated tile; the cell kinds have no flips";
    return false;
  }
  if (gid == 0) {  // an empty cell
    *kind = 0;
    return true;
  }
  const KindTileset* owner = nullptr;
  for (const KindTileset& tileset : tilesets) {
    if (tileset.firstGid <= gid && (!owner || tileset.firstGid > owner->firstGid)) owner = &tileset;
  }
  // Tiled numbers a tileset's tiles from 0 ("tile ID"); the layer holds them from the firstgid on.
  if (!owner) {
    *error = cell + " holds gid " + std::to_string(gid) + ", which belongs to no tileset of the map";
    return false;
  }
  if (gid - owner->firstGid >= kCellKinds) {
    *error = cell + " holds tile ID " + std::to_string(gid - owner->firstGid) +
             ", which is not one of the ten cell kinds (tile IDs 0 to 9)";
    return false;
  }
  *kind = owner->kindOfTile[gid - owner->firstGid];
  return true;
}

}  // namespace

bool ParseTmxLevel(const uint8_t* bytes, std::size_t size, const TilesetLoader& loadTileset, LevelGrid* grid,
                   std::string* error) {
  pugi::xml_document document;
  if (!Parse(bytes, size, &document, error)) return false;
  const pugi::xml_node map = document.document_element();
  if (std::strcmp(map.name(), "map") != 0) {
    *error = std::string("not a Tiled map (its root element is <") + map.name() + ">)";
    return false;
  }
  const std::string orientation = map.attribute("orientation").value();
  if (orientation != "orthogonal") {
    *error = "the map is not orthogonal (its orientation is " + Quoted(orientation) + ")";
    return false;
  }
  if (std::strcmp(map.attribute("infinite").value(), "1") == 0) {
    *error = "the map is infinite; a level is a map of 28 x 14 cells";
    return false;
  }
  if (!HasSize(map, "the map", error)) return false;
  const std::vector<pugi::xml_node> layers = TileLayers(map);
  if (layers.size() != 1) {
    *error = layers.empty() ? "the map has no tile layer"
                            : "the map has " + std::to_string(layers.size()) + " tile layers; a level is one";
    return false;
  }
  if (!HasSize(layers[0], "the tile layer", error)) return false;
  std::vector<KindTileset> tilesets;
  if (!ReadTilesets(map, loadTileset, &tilesets, error)) return false;
  std::vector<uint32_t> gids;
  if (!ReadLayerGids(layers[0], &gids, error)) return false;

  LevelGrid kinds;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      if (!KindOfGid(gids[static_cast<std::size_t>(y * kColumns + x)], tilesets, x, y, &kinds[y][x], error)) {
        return false;
      }
    }
  }
  const std::string fault = DescribeGridFault(kinds);
  if (!fault.empty()) {
    *error = fault;
    return false;
  }
  *grid = kinds;
  return true;
}

bool ReadTmxLevel(const std::string& path, LevelGrid* grid, std::string* error) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, kMaxTiledFileBytes, &bytes, error) != ReadResult::Ok) return false;
  const std::string folder = FolderOf(path);
  const TilesetLoader loadTileset = [&folder](const std::string& source, std::vector<uint8_t>* tileset,
                                              std::string* fault) {
    const std::string tilesetPath = !source.empty() && source[0] == '/' ? source : PathIn(folder, source);
    return ReadWholeFile(tilesetPath, kMaxTiledFileBytes, tileset, fault) == ReadResult::Ok;
  };
  return ParseTmxLevel(bytes.data(), bytes.size(), loadTileset, grid, error);
}
