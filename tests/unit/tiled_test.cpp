// Tiled maps: the files written for Tiled, and maps read back in every form Tiled saves them,
// or refused with the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "tests/support/files.h"
#include "tests/support/tiled_data.h"
#include "tiled/tiled_export.h"
#include "tiled/tmx_reader.h"

namespace {

// Every tile kind somewhere, the single sprite top right, three group sprites.
LevelGrid SampleGrid() {
  // Each row starts two kinds further on than the row above: row 0 begins 0, 1, 2 and row 1 begins
  // 2, 3, 4. A reader that shifts a row or swaps the axes therefore gives a grid that compares
  // unequal.
  LevelGrid grid;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) grid[y][x] = static_cast<uint8_t>((x + 2 * y) % kTileKinds);
  grid[0][27] = kKindSingleSprite;
  // The row index comes first. One single sprite and three group sprites keep the rules that the
  // reader enforces: exactly one single sprite, and one to seven group sprites.
  grid[13][2] = grid[12][5] = grid[3][9] = kKindGroupSprite;
  return grid;
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  // The cases below use this to derive their maps from a good one, so that a case differs from it
  // only in the text it names.
  return ReplacedOnce(text, from, to);
}

// The gids of the sample grid, counted from `firstGid`.
std::vector<uint32_t> SampleGids(uint32_t firstGid = 1) {
  // Row by row from the top left, as Tiled stores a layer. Tile IDs equal cell kinds in our
  // tileset, so a gid is the kind plus the tileset's firstgid: counted from 1, kind 0 is gid 1 and
  // kind 9 is gid 10. Gid 0 stays free, since Tiled uses it for an empty cell.
  std::vector<uint32_t> gids;
  const LevelGrid grid = SampleGrid();
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) gids.push_back(grid[y][x] + firstGid);
  return gids;
}

std::string Csv(const std::vector<uint32_t>& gids) {
  // Commas stand between numbers only, so {1, 2} gives a line break, "1,2" and a line break.
  std::string text = "\n";
  for (std::size_t i = 0; i < gids.size(); ++i) text += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "\n");
  return text;
}

const std::string kOurMap = TmxMapText(SampleGrid(), 6);
// The whole element with its closing tag, whose length is the 7. It is cut from kOurMap and so
// must be defined after it, because globals of one source file are initialised in order.
const std::string kCsvData = kOurMap.substr(kOurMap.find("<data"), kOurMap.find("</data>") + 7 - kOurMap.find("<data"));

// Swaps the layer's cells for another <data> element while map, tileset reference and layer
// attributes stay as exported.
std::string WithData(const std::string& data) { return Replaced(kOurMap, kCsvData, data); }

// Our tileset as Tiled embeds it in a map.
std::string EmbeddedTileset(const std::string& firstGid, std::string tileset = TilesetText()) {
  // Drops what precedes the root element, such as an XML declaration, which is allowed only at the
  // very start of a document. The firstgid is then added because it belongs to the map's use of a
  // tileset, not to the tileset itself.
  tileset = tileset.substr(tileset.find("<tileset"));
  return Replaced(tileset, "<tileset ", "<tileset firstgid=\"" + firstGid + "\" ");
}

// Has to match the exporter's text character for character, since cases search kOurMap for it.
const std::string kTilesetReference = "<tileset firstgid=\"1\" source=\"cells.tsx\"/>";

// One row of the tables below. Rows that leave out the last field get our own tileset; a row that
// tests a faulty tileset file passes its text there and usually keeps the map good.
struct TmxCase {
  // Becomes part of the test's name, so it must be unique within its table and made of letters,
  // digits and underscores only.
  std::string name;
  std::string map;
  std::string fault;  // empty: the map reads as the sample grid; otherwise part of the reason
  std::string tileset = TilesetText();  // cells.tsx as the loader gives it
};

// GoogleTest finds this through the namespace of TmxCase. Without it, a failing case would be
// printed as a dump of the object's raw bytes.
void PrintTo(const TmxCase& c, std::ostream* out) { *out << c.name; }

class TmxReading : public ::testing::TestWithParam<TmxCase> {};

// Runs both tables. A row without a fault must give exactly the sample grid; a row with one must
// fail, mention that text somewhere in the reason, and leave the grid unwritten. The parser
// therefore may not store cells before every check has passed.
TEST_P(TmxReading, ReadsTheLevelOrRefusesWithTheReason) {
  const TmxCase& c = GetParam();
  const TilesetLoader loader = [&c](const std::string& source, std::vector<uint8_t>* bytes, std::string* error) {
    // Plays the part of the disk: one tileset file exists, and other names fail with the message
    // that the MissingTileset row expects to find in the reason.
    if (source != kTilesetFileName) {
      *error = "cannot open (No such file or directory)";
      return false;
    }
    bytes->assign(c.tileset.begin(), c.tileset.end());
    return true;
  };
  // Zeroed so that the refusal branch has a known value to compare with.
  LevelGrid grid{};
  std::string error;
  const bool read = ParseTmxLevel(reinterpret_cast<const uint8_t*>(c.map.data()), c.map.size(), loader, &grid, &error);
  if (c.fault.empty()) {
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(grid, SampleGrid());
  } else {
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(grid, LevelGrid{}) << "a refused map leaves the grid alone";
  }
}

std::vector<uint32_t> WithGid(std::vector<uint32_t> gids, std::size_t at, uint32_t gid) {
  // Cells are indexed as 28 * row + column, so index 30 is cell (2, 1), the one named in the
  // expected message. The vector is passed by value, which leaves the caller's gids alone.
  gids[at] = gid;
  return gids;
}

// A grid whose sprites break the rules, as CSV data.
std::string SpriteData(int singles, int groups) {
  // All 392 cells start as kind 0. Single sprites fill cells from 0 on and group sprites cells
  // from 100 on, so the two do not overwrite each other for the small counts used here, and only
  // the sprite counts can be at fault.
  std::vector<uint32_t> gids(kColumns * kRows, 1);
  for (int i = 0; i < singles; ++i) gids[static_cast<std::size_t>(i)] = kKindSingleSprite + 1;
  for (int i = 0; i < groups; ++i) gids[static_cast<std::size_t>(100 + i)] = kKindGroupSprite + 1;
  return "<data encoding=\"csv\">" + Csv(gids) + "</data>";
}

// Four bytes for each of the 392 gids, hence the 1568 bytes that the messages about wrong lengths
// name.
const std::vector<uint8_t> kRaw = LittleEndianGids(SampleGids());

// Different ways of writing the same level, all of which must read as the sample grid. The number
// given to Deflated is 15 for zlib data and 31 for gzip data, as in zlib's windowBits.
INSTANTIATE_TEST_SUITE_P(
    Accepted, TmxReading,
    ::testing::Values(
        TmxCase{"OurOwnMapWithItsExternalTileset", kOurMap, ""},
        TmxCase{"EmbeddedTileset", Replaced(kOurMap, kTilesetReference, EmbeddedTileset("1")), ""},
        TmxCase{"GidsFromAFirstgidOtherThanOne",
                Replaced(WithData("<data encoding=\"csv\">" + Csv(SampleGids(5)) + "</data>"), "firstgid=\"1\"",
                         "firstgid=\"5\""),
                ""},
        // The gids of odd rows count from a second tileset: each cell belongs to the tileset with
        // the largest firstgid not above its gid (gid 10 to the first, 11 to the second).
        TmxCase{"TwoTilesets",
                Replaced(WithData("<data encoding=\"csv\">" + Csv([] {
                           std::vector<uint32_t> gids = SampleGids();
                           // Rows 1, 3, 5 and so on move up by ten. The first cell of row 1 has
                           // kind 2 and gid 3, which becomes 13; less the second tileset's
                           // firstgid of 11 that is tile 2 again.
                           for (std::size_t i = 0; i < gids.size(); ++i) gids[i] += i / kColumns % 2 == 1 ? 10 : 0;
                           return gids;
                         }()) + "</data>"),
                         kTilesetReference, kTilesetReference + "\n " + EmbeddedTileset("11")),
                ""},
        TmxCase{"Base64Raw", WithData(Base64DataElement("", kRaw)), ""},
        TmxCase{"Base64Zlib", WithData(Base64DataElement("zlib", Deflated(kRaw, 15))), ""},
        TmxCase{"Base64Gzip", WithData(Base64DataElement("gzip", Deflated(kRaw, 31))), ""},
        TmxCase{"GzipDataMarkedZlib", WithData(Base64DataElement("zlib", Deflated(kRaw, 31))), ""},
        TmxCase{"SizeWithBlanks", Replaced(kOurMap, "width=\"28\"", "width=\" 28\""), ""},
        TmxCase{"ATilesetNamedThreeTimes",
                Replaced(kOurMap, kTilesetReference,
                         "<tileset firstgid=\"21\" source=\"cells.tsx\"/><tileset firstgid=\"11\" source=\"cells.tsx\"/>" +
                             kTilesetReference),
                ""},
        TmxCase{"TileElements",
                WithData([] {
                  // The plain XML form: no encoding attribute, and one element for each cell.
                  std::string data = "<data>";
                  for (uint32_t gid : SampleGids()) data += "<tile gid=\"" + std::to_string(gid) + "\"/>";
                  return data + "</data>";
                }()),
                ""},
        TmxCase{"CsvWithATrailingComma", WithData("<data encoding=\"csv\">" + Csv(SampleGids()) + ",</data>"), ""},
        TmxCase{"WhatTiledAddsWhenItSaves",
                Replaced(Replaced(Replaced(kOurMap, "<map version=\"1.8\"",
                                           "<!DOCTYPE map SYSTEM \"http://mapeditor.org/dtd/1.0/map.dtd\">\n"
                                           "<map version=\"1.10\" tiledversion=\"1.10.2\" class=\"room\""),
                                  "<layer id=\"1\"",
                                  "<group id=\"3\" name=\"g\"><layer id=\"1\" opacity=\"0.5\" locked=\"1\""),
                         "</layer>",
                         "</layer></group><objectgroup id=\"2\" name=\"notes\"><object id=\"1\" x=\"3\" y=\"4\">"
                         "<properties><property name=\"note\" value=\"x\"/></properties></object></objectgroup>"
                         "<imagelayer id=\"4\" name=\"sky\"/>"),
                ""},
        TmxCase{"LayerDeepInsideGroups",
                [] {
                  std::string open, close;
                  // A walk that called itself for each group would need 50000 nested calls here
                  // and could exhaust the stack. The tags add 50000 * (7 + 8) = 750000 bytes,
                  // which keeps the text below the 1048576 bytes allowed for a file.
                  for (int i = 0; i < 50000; ++i) {
                    open += "<group>";
                    close += "</group>";
                  }
                  const std::string layered = Replaced(kOurMap, " <layer id=\"1\"", open + "<layer id=\"1\"");
                  return Replaced(layered, "</layer>", "</layer>" + close);
                }(),
                ""},
        TmxCase{"EmptyCellsReadAsKindZero",
                WithData("<data encoding=\"csv\">" +
                         Csv([] {
                           std::vector<uint32_t> gids = SampleGids();
                           // Kind 0 has gid 1 in the sample. Turning those cells into gid 0,
                           // Tiled's empty cell, must not change the grid that is read.
                           for (uint32_t& gid : gids) gid = gid == 1 ? 0 : gid;
                           return gids;
                         }()) +
                         "</data>"),
                ""}),
    [](const ::testing::TestParamInfo<TmxCase>& row) { return row.param.name; });

// Each row breaks one thing and expects its own reason, so a map refused on other grounds still
// fails the test. When a check or its wording changes, the text here has to follow. Messages about
// cells give the column first, then the row.
INSTANTIATE_TEST_SUITE_P(
    Refused, TmxReading,
    ::testing::Values(
        TmxCase{"TiledJson", "{\"type\": \"map\"}",
                "a Tiled JSON file (.tmj or .tsj), which is not read: save the map in Tiled as TMX"},
        TmxCase{"NotXml", "map: 28 x 14", "not an XML file"},
        TmxCase{"ATilesetFileGivenAsMap", TilesetText(), "not a Tiled map (its root element is <tileset>)"},
        TmxCase{"Isometric", Replaced(kOurMap, "orthogonal", "isometric"), "not orthogonal"},
        TmxCase{"Infinite", Replaced(kOurMap, "infinite=\"0\"", "infinite=\"1\""), "infinite"},
        TmxCase{"WrongSize", Replaced(kOurMap, "width=\"28\"", "width=\"30\""), "the map is 30 x 14 cells, not 28 x 14"},
        TmxCase{"SizeNotANumber", Replaced(kOurMap, "width=\"28\"", "width=\"28 cells\""),
                "the map's width \"28 cells\" is not a number"},
        TmxCase{"NoHeight", Replaced(kOurMap, "height=\"14\"", "rows=\"14\""), "the map has no height"},
        TmxCase{"ATilesetNamedAThousandTimes",
                Replaced(kOurMap, kTilesetReference, [] {
                  std::string references;
                  // These take the place of the map's only reference, so the count in the message
                  // is exactly 1000.
                  for (int i = 0; i < 1000; ++i) references += kTilesetReference;
                  return references;
                }()),
                "the map names 1000 tilesets; a level needs one, and at most 16 are read"},
        TmxCase{"LayerOfAnotherSize", Replaced(kOurMap, "name=\"cells\" width=\"28\"", "name=\"cells\" width=\"27\""),
                "the tile layer is 27 x 14"},
        TmxCase{"TwoTileLayers", Replaced(kOurMap, "</layer>", "</layer>\n <layer id=\"2\" name=\"more\"/>"),
                "2 tile layers"},
        TmxCase{"NoTileLayer",
                Replaced(Replaced(kOurMap, "<layer id=\"1\"", "<objectgroup id=\"1\""), "</layer>", "</objectgroup>"),
                "no tile layer"},
        TmxCase{"ATileBeyondTheTen", WithData("<data encoding=\"csv\">" + Csv(WithGid(SampleGids(), 30, 11)) + "</data>"),
                "cell (2, 1) holds tile ID 10, which is not one of the ten cell kinds (tile IDs 0 to 9)"},
        TmxCase{"FlippedTile",
                WithData("<data encoding=\"csv\">" + Csv(WithGid(SampleGids(), 1, 0x80000003u)) + "</data>"),
                "cell (1, 0) holds a flipped or rotated tile"},
        TmxCase{"AllFlagBitsAndTheLargestGid",
                WithData("<data encoding=\"csv\">" + Csv(WithGid(SampleGids(), 1, 0xFFFFFFFFu)) + "</data>"),
                "cell (1, 0) holds a flipped or rotated tile"},
        TmxCase{"RotatedTile", WithData(Base64DataElement("", LittleEndianGids(WithGid(SampleGids(), 0, 0x20000001u)))),
                "flipped or rotated"},
        TmxCase{"Zstd", WithData(Base64DataElement("zstd", kRaw)), "zstd"},
        TmxCase{"UnknownEncoding", Replaced(kOurMap, "encoding=\"csv\"", "encoding=\"hex\""), "unknown encoding"},
        TmxCase{"Base64OfTheWrongLength", WithData(Base64DataElement("", std::vector<uint8_t>(kRaw.begin(), kRaw.end() - 4))),
                "holds 1564 bytes, not 1568"},
        TmxCase{"Base64WithCharactersAfterThePadding",
                WithData(Replaced(Base64DataElement("", kRaw), "\n  </data>", "QUFB\n  </data>")),
                "a character that is not base64"},
        TmxCase{"InflatesBeyondTheLayer", WithData(Base64DataElement("zlib", Deflated(std::vector<uint8_t>(1 << 20), 15))),
                "inflates to more than 1568 bytes"},
        TmxCase{"DamagedZlib",
                WithData(Base64DataElement("zlib", [] {
                  std::vector<uint8_t> packed = Deflated(kRaw, 15);
                  // Half a stream has a valid start, so the fault shows only when the data runs
                  // out during inflation.
                  packed.resize(packed.size() / 2);
                  return packed;
                }())),
                "damaged or cut short"},
        TmxCase{"ZlibFollowedByGarbage",
                WithData(Base64DataElement("zlib", [] {
                  std::vector<uint8_t> packed = Deflated(kRaw, 15);
                  packed.insert(packed.end(), {'j', 'u', 'n', 'k'});
                  return packed;
                }())),
                "the layer's compressed data goes on after its end (4 more bytes)"},
        TmxCase{"TwoGzipMembers",
                WithData(Base64DataElement("gzip", [] {
                  std::vector<uint8_t> packed = Deflated(kRaw, 31);
                  // The copy is needed because a vector may not insert a range of its own
                  // elements. Gzip allows several members in a row, but the reader takes one and
                  // reports the rest as surplus.
                  const std::vector<uint8_t> second = packed;
                  packed.insert(packed.end(), second.begin(), second.end());
                  return packed;
                }())),
                "the layer's compressed data goes on after its end"},
        TmxCase{"CsvCellShort",
                WithData("<data encoding=\"csv\">" + Csv([] {
                           std::vector<uint32_t> gids = SampleGids();
                           gids.pop_back();
                           return gids;
                         }()) +
                         "</data>"),
                "391 cells, not 392"},
        TmxCase{"CsvCellTooMany",
                WithData("<data encoding=\"csv\">" + Csv([] {
                           std::vector<uint32_t> gids = SampleGids();
                           // One more than the 392 cells of 28 x 14.
                           gids.push_back(1);
                           return gids;
                         }()) +
                         "</data>"),
                "more than 392 cells"},
        TmxCase{"CsvOfWords", WithData("<data encoding=\"csv\">one,two</data>"), "something other than numbers"},
        TmxCase{"CsvNumberBeyond32Bits", WithData("<data encoding=\"csv\">4294967296</data>"), "above 32 bits"},
        TmxCase{"TileWithoutKind", kOurMap, "tileset \"cells.tsx\": its tiles are not the ten cell kinds (tile 3 has no property \"kind\")",
                Replaced(TilesetText(), "name=\"kind\" type=\"int\" value=\"3\"", "name=\"sort\" type=\"int\" value=\"3\"")},
        TmxCase{"TwelveTiles", kOurMap, "it has 12 tiles, not 10",
                Replaced(TilesetText(), "tilecount=\"10\"", "tilecount=\"12\"")},
        TmxCase{"TwoTilesOfOneKind", kOurMap, "two tiles have the kind 2",
                Replaced(TilesetText(), "value=\"3\"", "value=\"2\"")},
        TmxCase{"EmbeddedTilesetOfOtherTiles",
                Replaced(kOurMap, kTilesetReference,
                         EmbeddedTileset("1", Replaced(TilesetText(), "<tile id=\"9\">", "<tile id=\"10\">"))),
                "the tileset \"cells\": its tiles are not the ten cell kinds (it has a tile \"10\""},
        TmxCase{"FirstgidZero", Replaced(kOurMap, "firstgid=\"1\"", "firstgid=\"0\""), "a tileset has no valid firstgid"},
        TmxCase{"MissingTileset", Replaced(kOurMap, "cells.tsx", "gone.tsx"),
                "tileset \"gone.tsx\": cannot open (No such file or directory); an external tileset must stay where "
                "the map names it, beside the map"},
        TmxCase{"TilesetThatIsNotATileset", kOurMap, "tileset \"cells.tsx\": not a Tiled tileset", kOurMap},
        TmxCase{"NoSingleSprite", WithData(SpriteData(0, 3)), "no single sprite (kind 9)"},
        TmxCase{"TwoSingleSprites", WithData(SpriteData(2, 3)), "2 single sprites (kind 9)"},
        TmxCase{"NoGroupSprite", WithData(SpriteData(1, 0)), "no group sprite (kind 8)"},
        TmxCase{"EightGroupSprites", WithData(SpriteData(1, 8)), "8 group sprites (kind 8); it allows at most seven"},
        // Entities are never expanded: neither one of the file's own nor one that names a file.
        TmxCase{"InternalEntity",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY cells \"" + Csv(SampleGids()) + "\">]>\n" +
                    Replaced(WithData("<data encoding=\"csv\">&cells;</data>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", ""),
                "something other than numbers"}),
    [](const ::testing::TestParamInfo<TmxCase>& row) { return row.param.name; });

// A map may name its tileset as often as it names tilesets at all: the file is read once.
TEST(TmxReading, ReadsATilesetNamedManyTimesOnce) {
  // Builds 15 references with firstgid 161 down to 21, and the map's own with firstgid 1 makes 16,
  // the most that are read. Steps of ten keep the ranges of ten tiles apart. The sample's gids 1
  // to 10 all belong to the last reference, so the reader must pick a tileset by its firstgid and
  // not by its position.
  std::string references;
  for (std::size_t i = kMaxTilesets; i > 1; --i) {
    references += "<tileset firstgid=\"" + std::to_string(10 * i + 1) + "\" source=\"cells.tsx\"/>";
  }
  const std::string map = Replaced(kOurMap, kTilesetReference, references + kTilesetReference);
  int loads = 0;
  const TilesetLoader loader = [&loads](const std::string&, std::vector<uint8_t>* bytes, std::string*) {
    // Counts every request whatever the name, so the result of 1 shows that the parser itself
    // keeps the loaded tileset.
    ++loads;
    const std::string tileset = TilesetText();
    bytes->assign(tileset.begin(), tileset.end());
    return true;
  };
  LevelGrid grid{};
  std::string error;
  ASSERT_TRUE(ParseTmxLevel(reinterpret_cast<const uint8_t*>(map.data()), map.size(), loader, &grid, &error)) << error;
  EXPECT_EQ(grid, SampleGrid());
  EXPECT_EQ(loads, 1);
}

TEST(TmxReading, NeverReadsAFileAnExternalEntityNames) {
  ScratchFolder folder;
  // The entity names a file that exists and holds the right cells, and the tileset is in place
  // too. If the entity were expanded, the map would read without an error; the refusal shows that
  // its text never reached the layer.
  WriteFileText(folder.Path("cells.csv"), Csv(SampleGids()));
  WriteFileText(folder.Path("cells.tsx"), TilesetText());
  // The new text brings its own XML declaration and DOCTYPE, so the exported declaration is
  // removed: a second one further down would make the document malformed, and it would be refused
  // for the wrong reason.
  const std::string map = "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY cells SYSTEM \"" + folder.Path("cells.csv") +
                          "\">]>\n" +
                          Replaced(WithData("<data encoding=\"csv\">&cells;</data>"),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "");
  WriteFileText(folder.Path("level.tmx"), map);
  LevelGrid grid;
  std::string error;
  EXPECT_FALSE(ReadTmxLevel(folder.Path("level.tmx"), &grid, &error));
  EXPECT_NE(error.find("something other than numbers"), std::string::npos) << error;
}

TEST(TmxReading, ReadsTheTilesetBesideTheMapAndBoundsBothFiles) {
  ScratchFolder folder;
  WriteFileText(folder.Path("Level 7.tmx"), kOurMap);
  LevelGrid grid;
  std::string error;
  // The tileset is not written yet, so the map alone is not enough.
  EXPECT_FALSE(ReadTmxLevel(folder.Path("Level 7.tmx"), &grid, &error));
  EXPECT_EQ(error, "tileset \"cells.tsx\": cannot open (No such file or directory); an external tileset must "
                   "stay where the map names it, beside the map");

  WriteFileText(folder.Path("cells.tsx"), TilesetText());
  ASSERT_TRUE(ReadTmxLevel(folder.Path("Level 7.tmx"), &grid, &error)) << error;
  EXPECT_EQ(grid, SampleGrid());

  // Comments make a valid map larger than any map is read.
  WriteFileText(folder.Path("big.tmx"), Replaced(kOurMap, "<properties>", "<!--" + std::string(kMaxTiledFileBytes, ' ') + "--><properties>"));
  // The padding by itself is as long as the limit, so the text around it takes the file over. A
  // fault in the map file comes without a prefix, while one in the tileset names the tileset.
  EXPECT_FALSE(ReadTmxLevel(folder.Path("big.tmx"), &grid, &error));
  EXPECT_EQ(error, "larger than 1048576 bytes");
  // Overwrites the good tileset, so this has to come after the successful read. The map beside it
  // is unchanged and small, which shows that the limit holds for each file separately.
  WriteFileText(folder.Path("cells.tsx"), Replaced(TilesetText(), "<tile id=\"0\">", "<!--" + std::string(kMaxTiledFileBytes, ' ') + "--><tile id=\"0\">"));
  EXPECT_FALSE(ReadTmxLevel(folder.Path("Level 7.tmx"), &grid, &error));
  EXPECT_EQ(error, "tileset \"cells.tsx\": larger than 1048576 bytes");
}

TEST(TiledFiles, AFolderExportHoldsTheSheetTilesetMapsAndWorld) {
  LevelSet levels;
  levels.Reset();
  IndexedImage sheet;
  // Ten blocks of 16 x 16 pixels in a single colour. The checks below look at paths and text, not
  // at the picture.
  sheet.width = 160;
  sheet.height = 16;
  sheet.palette = {0x112233};
  sheet.pixels.assign(160 * 16, 0);
  const std::vector<FileToWrite> files = TiledFolderFiles(levels, sheet, "out/");
  // One sheet, one tileset, 50 maps and one world file. Level n stands at index n + 1, so index 51
  // is level 50.
  ASSERT_EQ(files.size(), 53u);
  EXPECT_EQ(files[0].path, "out/cells.png");
  EXPECT_EQ(files[1].path, "out/cells.tsx");
  EXPECT_EQ(files[2].path, "out/Level 1.tmx");
  EXPECT_EQ(files[51].path, "out/Level 50.tmx");
  EXPECT_EQ(files[52].path, "out/levels.world");
  const std::string level50(files[51].bytes.begin(), files[51].bytes.end());
  EXPECT_NE(level50.find("<property name=\"level\" type=\"int\" value=\"50\"/>"), std::string::npos);
  // Level 7 is the second of the second row; a cell's gap lies between the maps.
  const std::string world(files[52].bytes.begin(), files[52].bytes.end());
  // A map is 28 * 16 = 448 pixels wide and 14 * 16 = 224 high. With a gap of 16, the second column
  // starts at 464 and the second row at 240.
  EXPECT_NE(world.find("\"fileName\": \"Level 7.tmx\",\n            \"height\": 224,\n            \"width\": 448,\n"
                       "            \"x\": 464,\n            \"y\": 240"),
            std::string::npos)
      << world;

  // A single level comes with its map first, then the tileset and the sheet. Those two take the
  // map's folder, because the map refers to the tileset by its bare file name.
  const std::vector<FileToWrite> one = TiledLevelFiles(levels, sheet, 3, "maps/x.tmx");
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[0].path, "maps/x.tmx");
  EXPECT_EQ(one[1].path, "maps/cells.tsx");
  EXPECT_EQ(one[2].path, "maps/cells.png");
  // A path without a folder must give a bare name, with no slash in front.
  EXPECT_EQ(TiledLevelFiles(levels, sheet, 3, "x.tmx")[1].path, "cells.tsx");
}

}  // namespace
