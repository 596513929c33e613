/*
 * Checks how a level record is written to a level file's fixed-size byte buffer and read back.
 * SampleRecord supplies valid records and Groups turns their sprites into comparable pairs. The
 * export tests pin the byte layout, while FileWith builds the same layout by hand, so import is
 * also tested on files that export would not make. The parameterised cases each start from a
 * record that is already filled, which import must bring to a valid level whatever the file holds.
 */
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Position = std::pair<int, int>;

LevelRecord SampleRecord(int groupCount) {
  LevelRecord record;
  std::memset(&record, 0xEE, sizeof record);  // free slots hold leftovers
  for (int y = 0; y < kRows; ++y) {
    // Values stay within 0 to 7, the range import keeps, so a round trip returns them unchanged.
    // Cell (5, 2) gets (15 + 2) % 8 = 1.
    for (int x = 0; x < kColumns; ++x) record.cells[y][x] = static_cast<uint8_t>((x * 3 + y) % 8);
  }
  record.groupCount = static_cast<uint8_t>(groupCount);
  for (int i = 0; i < groupCount; ++i) {
    // Gives (2, 13), (5, 12) and so on to (20, 7) for seven. The places are distinct, on the grid
    // and clear of the single sprite at (27, 0), so no import rule alters them.
    record.groupX[i] = static_cast<uint8_t>(2 + 3 * i);
    record.groupY[i] = static_cast<uint8_t>(13 - i);
  }
  record.singleX = 27;
  record.singleY = 0;
  return record;
}

std::vector<Position> Groups(const LevelRecord& record) {
  std::vector<Position> groups;
  for (int i = 0; i < record.groupCount; ++i) groups.emplace_back(record.groupX[i], record.groupY[i]);
  return groups;
}

TEST(LevelFileName, NumbersLevelsFromOne) {
  EXPECT_EQ(LevelFileName(0), "Level 1.mirk");
  EXPECT_EQ(LevelFileName(9), "Level 10.mirk");
  EXPECT_EQ(LevelFileName(49), "Level 50.mirk");
}

TEST(LevelFile, ExportLaysOutCellsPairsFillerAndSingleSprite) {
  for (int count : {1, 4, 7}) {
    SCOPED_TRACE(count);
    const LevelRecord record = SampleRecord(count);
    uint8_t file[kLevelFileSize];
    ExportLevelRecord(record, file);
    EXPECT_EQ(0, std::memcmp(file, record.cells, 392));
    for (int i = 0; i < kMaxGroupSprites; ++i) {
      // A pair beyond groupCount must come out as 0xFF, 0xFF; copying the record's free slot would
      // give 0xEE instead.
      const Position expected = i < count ? Position(record.groupX[i], record.groupY[i])
                                          : Position(0xFF, 0xFF);
      EXPECT_EQ(Position(file[392 + 2 * i], file[393 + 2 * i]), expected) << "pair " << i;
    }
    EXPECT_EQ(file[406], 27);
    EXPECT_EQ(file[407], 0);
  }
}

TEST(LevelFile, ExportThenImportGivesTheSameLevel) {
  for (int count : {1, 3, 7}) {
    SCOPED_TRACE(count);
    const LevelRecord original = SampleRecord(count);
    uint8_t file[kLevelFileSize];
    ExportLevelRecord(original, file);
    // The target starts with seven sprites and other cells, so import has to shrink the count and
    // overwrite the cells to match.
    LevelRecord imported = SampleRecord(7);
    std::memset(imported.cells, 5, sizeof imported.cells);
    ImportLevelRecord(file, sizeof file, &imported);
    EXPECT_EQ(0, std::memcmp(imported.cells, original.cells, sizeof original.cells));
    EXPECT_EQ(Groups(imported), Groups(original));
    EXPECT_EQ(Position(imported.singleX, imported.singleY), Position(27, 0));
  }
}

struct ImportCase {
  const char* name;
  Bytes file;
  std::vector<Position> groups;
  Position single;
};

// A full-length file with the given pairs (the rest 0xFF) and single sprite.
Bytes FileWith(std::vector<Position> pairs, Position single) {
  Bytes file(kLevelFileSize, 0);
  // The 14 bytes from 392 to 405 are seven x, y pairs. 0xFF is off the grid, so it ends the list
  // after the given pairs.
  std::fill(file.begin() + 392, file.begin() + 406, 0xFF);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    file[392 + 2 * i] = static_cast<uint8_t>(pairs[i].first);
    file[393 + 2 * i] = static_cast<uint8_t>(pairs[i].second);
  }
  file[406] = static_cast<uint8_t>(single.first);
  file[407] = static_cast<uint8_t>(single.second);
  return file;
}

Bytes Oversized() {
  Bytes file = FileWith({{4, 5}}, {6, 7});
  // The bytes added past the normal length must have no effect on the level.
  file.resize(1000, 0x33);
  return file;
}

class LevelFileImport : public testing::TestWithParam<ImportCase> {};

TEST_P(LevelFileImport, MakesAValidLevel) {
  const ImportCase& c = GetParam();
  LevelRecord record = SampleRecord(7);
  ImportLevelRecord(c.file.data(), c.file.size(), &record);
  EXPECT_EQ(Groups(record), c.groups);
  EXPECT_EQ(Position(record.singleX, record.singleY), c.single);
}

// Expected from files that stop before the pairs: missing bytes count as zero, and (0, 0) is a
// valid place, so all seven pairs are accepted.
const std::vector<Position> kSevenAtOrigin(7, Position(0, 0));

// The list stops at the first pair with a column from 28 or a row from 14, even if valid pairs
// follow, whereas the single sprite is clamped to (27, 13). A level left without a group sprite
// gets one at (0, 0). A lone one sharing the single sprite's cell then moves a column left, or
// right from column 0; with several, sharing is allowed.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelFileImport,
    testing::Values(
        ImportCase{"Empty", {}, kSevenAtOrigin, {0, 0}},
        ImportCase{"CellsOnly", Bytes(392, 1), kSevenAtOrigin, {0, 0}},
        ImportCase{"Oversized", Oversized(), {{4, 5}}, {6, 7}},
        ImportCase{"ListEndsAtFirstPairOffGrid", FileWith({{3, 4}, {30, 2}, {5, 5}}, {9, 9}),
                   {{3, 4}}, {9, 9}},
        ImportCase{"ColumnTwentyEightIsOffGridToo", FileWith({{3, 4}, {28, 2}, {5, 5}}, {9, 9}),
                   {{3, 4}}, {9, 9}},
        ImportCase{"RowOffGridEndsListToo", FileWith({{3, 4}, {6, 14}, {5, 5}}, {9, 9}),
                   {{3, 4}}, {9, 9}},
        ImportCase{"LastCellsOfTheGridCount", FileWith({{27, 13}, {0, 0}}, {9, 9}),
                   {{27, 13}, {0, 0}}, {9, 9}},
        ImportCase{"SingleSpriteClampedToTheGrid", FileWith({{3, 4}}, {0xFF, 0xFF}), {{3, 4}},
                   {27, 13}},
        ImportCase{"SingleSpriteColumnAloneClamped", FileWith({{3, 4}}, {28, 13}), {{3, 4}},
                   {27, 13}},
        ImportCase{"NoGroupSpriteGetsOneMovedOffTheSingleSprite", FileWith({}, {0, 0}), {{1, 0}},
                   {0, 0}},
        ImportCase{"NoGroupSpriteGetsOneAtOrigin", FileWith({}, {5, 5}), {{0, 0}}, {5, 5}},
        ImportCase{"LoneGroupSpriteMovesLeft", FileWith({{5, 6}}, {5, 6}), {{4, 6}}, {5, 6}},
        ImportCase{"LoneGroupSpriteInColumnZeroMovesRight", FileWith({{0, 13}}, {0, 13}),
                   {{1, 13}}, {0, 13}},
        ImportCase{"SeveralGroupSpritesKeepTheirPlaces", FileWith({{5, 6}, {5, 6}}, {5, 6}),
                   {{5, 6}, {5, 6}}, {5, 6}}),
    [](const testing::TestParamInfo<ImportCase>& p) { return std::string(p.param.name); });

TEST(LevelFile, ImportKeepsTheLowThreeBitsOfEachCell) {
  Bytes file = FileWith({{1, 1}}, {2, 2});
  file[0] = 0x0F;
  file[1] = 0x08;
  // The last cell, 13 * 28 + 27 = 391. 0xFE ends in the bits 110, which leaves 6.
  file[391] = 0xFE;
  LevelRecord record = SampleRecord(1);
  ImportLevelRecord(file.data(), file.size(), &record);
  EXPECT_EQ(record.cells[0][0], 7);
  EXPECT_EQ(record.cells[0][1], 0);
  EXPECT_EQ(record.cells[13][27], 6);
}

}  // namespace
