/*
 * Checks the comparison of two ROM images, from decoding to the printed report. Most tests build a
 * level set, encode it into an image, change the levels or flip raw bytes, and encode or copy a
 * second image. Both are then decoded and compared, giving changed levels with their cells and
 * sprites, plus stretches of differing bytes outside the level data. The helpers use fixed inputs,
 * so a difference comes from the test's own edit. Level indices count from 0 here, while the text
 * and JSON reports count from 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "compare/decoded_rom.h"
#include "compare/diff_report.h"
#include "compare/rom_diff.h"
#include "level/level_ops.h"
#include "patch/patch.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

namespace {

// The JSON test spells this size out in its expected string, so the two must change together.
constexpr int64_t kExpandedSize = 40976;

// Level 5 (index 4) with sprites at known places: group sprites at (1, 3) and (5, 3), the single
// sprite at (10, 13). Columns 0, 2 and 26 hold no group sprite in any level of MakeFittingLevels.
std::unique_ptr<LevelSet> BaseLevels() {
  auto levels = std::make_unique<LevelSet>();
  MakeFittingLevels(levels.get(), 7);
  LevelRecord& five = levels->Level(4);
  // Just the first groupCount slots hold sprites: the removal case below lowers the count to 1 and
  // leaves the slot's coordinates as they are.
  five.groupCount = 2;
  five.groupX[0] = 1, five.groupY[0] = 3;
  five.groupX[1] = 5, five.groupY[1] = 3;
  five.singleX = 10, five.singleY = 13;
  return levels;
}

// Graphics and filler are made from the same arguments on each call, so two images differ only
// through their levels. The tests that expect no differing bytes outside the level data rest on
// this.
PatchBytes Image(LevelSet levels) {
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 3);
  return MakeRomImage(levels, chr, palette, kExpandedOffsets, RandomBytes(kExpandedSize, 11));
}

// EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failed decode the test goes on with whatever rom holds.
std::unique_ptr<DecodedRom> Decoded(PatchBytes image, const RomOffsets& offsets = kExpandedOffsets) {
  auto rom = std::make_unique<DecodedRom>();
  std::string error;
  EXPECT_TRUE(DecodeRomImage(std::move(image), offsets, rom.get(), &error)) << error;
  return rom;
}

// Both decoded images are temporaries that end with this statement, so the RomDiff must not point
// into them.
RomDiff Diff(const PatchBytes& before, const PatchBytes& after) {
  return DiffRoms(*Decoded(before), *Decoded(after));
}

// Adding 1 modulo kTileKinds gives a valid kind that differs from the one read; the last kind
// wraps to 0. Callers keep to columns 0, 2 and 26, where no group sprite covers the cell.
void NextTile(LevelSet& levels, int level, int x, int y) {
  levels.Level(level).cells[y][x] = static_cast<uint8_t>((levels.GetCell(level, x, y) + 1) % kTileKinds);
}

using Places = std::vector<CellPoint>;
using Kind = SpriteChange::Kind;

// One edit applied to BaseLevels and the report expected from it. The name becomes part of the
// gtest test name, so it must be unique and made of letters and digits.
struct LevelEditCase {
  const char* name;
  std::function<void(LevelSet&)> edit;
  int level;                          // the one level reported, or -1 for none
  Places cells;                       // row by row
  std::vector<SpriteChange> sprites;  // in the order reported
};

// A moved sprite accounts for two cells, the one it left and the one it now covers: moving the
// single sprite from (10, 13) to (12, 0) lists both, row 0 first.
const LevelEditCase kLevelEdits[] = {
    {"Cells",
     [](LevelSet& l) {
       // The edits touch rows 9, 5 and 11 in that order but are expected as 5, 9, 11: the report
       // follows the grid, not the order of editing.
       NextTile(l, 2, 26, 9);
       NextTile(l, 2, 0, 5);
       NextTile(l, 2, 2, 11);
     },
     2, {{0, 5}, {26, 9}, {2, 11}}, {}},
    {"SingleSpriteMoved", [](LevelSet& l) { l.Level(4).singleX = 12, l.Level(4).singleY = 0; }, 4,
     {{12, 0}, {10, 13}}, {{Kind::SingleMoved, {10, 13}, {12, 0}}}},
    {"GroupSpriteMovedAndOneAdded",
     [](LevelSet& l) {
       LevelRecord& r = l.Level(4);
       // Slot 1 goes from (5, 3) to (7, 8) and slot 2 is new at (3, 3). The move must be paired
       // with (7, 8), even though (3, 3) is nearer to the old place.
       r.groupX[1] = 7, r.groupY[1] = 8;
       r.groupX[2] = 3, r.groupY[2] = 3, r.groupCount = 3;
     },
     4, {{3, 3}, {5, 3}, {7, 8}}, {{Kind::GroupMoved, {5, 3}, {7, 8}}, {Kind::GroupAdded, {}, {3, 3}}}},
    {"GroupSpriteRemoved", [](LevelSet& l) { l.Level(4).groupCount = 1; }, 4, {{5, 3}},
     {{Kind::GroupRemoved, {5, 3}, {}}}},
    {"GroupSlotsReorderedOnly",
     [](LevelSet& l) {
       LevelRecord& r = l.Level(4);
       // Both sprites are in row 3, so swapping the columns swaps the whole positions. The same
       // cells stay occupied, and slot order alone must not count as a change.
       std::swap(r.groupX[0], r.groupX[1]);
     },
     -1, {}, {}},
};

class LevelEditTest : public testing::TestWithParam<LevelEditCase> {};

TEST_P(LevelEditTest, GivesExactlyThoseChanges) {
  const LevelEditCase& c = GetParam();
  auto base = BaseLevels();
  // The first image has to be encoded before the edit, which changes the same level set in place.
  const PatchBytes before = Image(*base);
  c.edit(*base);
  const RomDiff diff = Diff(before, Image(*base));
  if (c.level < 0) {
    EXPECT_TRUE(diff.levels.empty());
    return;
  }
  ASSERT_EQ(diff.levels.size(), 1u);
  const LevelChange& change = diff.levels[0];
  EXPECT_EQ(change.level, c.level);
  Places cells;
  for (const CellChange& cell : change.cells) cells.push_back(cell.cell);
  EXPECT_EQ(cells, c.cells);
  ASSERT_EQ(change.sprites.size(), c.sprites.size());
  for (std::size_t i = 0; i < c.sprites.size(); ++i) {
    EXPECT_EQ(change.sprites[i].kind, c.sprites[i].kind) << i;
    // An added sprite has no old place and a removed one has no new place; the table leaves those
    // points empty, so they are not compared.
    if (c.sprites[i].kind != Kind::GroupAdded) {
      EXPECT_EQ(change.sprites[i].from, c.sprites[i].from) << i;
    }
    if (c.sprites[i].kind != Kind::GroupRemoved) {
      EXPECT_EQ(change.sprites[i].to, c.sprites[i].to) << i;
    }
  }
  // An edited level changes the encoded level data, and those bytes must not be reported a second
  // time as outside bytes.
  EXPECT_EQ(diff.outside.bytes, 0);
}

// Names each instance after its case, as in Compare/LevelEditTest.GivesExactlyThoseChanges/Cells,
// so a failure shows which edit broke.
INSTANTIATE_TEST_SUITE_P(Compare, LevelEditTest, testing::ValuesIn(kLevelEdits),
                         [](const testing::TestParamInfo<LevelEditCase>& edit) { return edit.param.name; });

TEST(Compare, ClearedLevelReportsItsCellsWithTheirKinds) {
  auto base = BaseLevels();
  const auto decodedBefore = Decoded(Image(*base));
  LevelOp::Clear(49).Apply(*base);
  const auto decodedAfter = Decoded(Image(*base));
  const std::vector<LevelChange> changes = DiffLevels(decodedBefore->levels, decodedAfter->levels);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].level, 49);
  // Counted cell by cell from the two decoded sets, independently of DiffLevels, to check that its
  // list is complete.
  std::size_t differing = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x)
      differing += decodedBefore->levels.GetCell(49, x, y) != decodedAfter->levels.GetCell(49, x, y);
  EXPECT_EQ(changes[0].cells.size(), differing);
  EXPECT_GT(differing, 250u);  // rows 2 to 13 of the fixture are one kind, mostly not 0
  for (const CellChange& cell : changes[0].cells) {
    EXPECT_EQ(cell.before, decodedBefore->levels.GetCell(49, cell.cell.x, cell.cell.y));
    EXPECT_EQ(cell.after, decodedAfter->levels.GetCell(49, cell.cell.x, cell.cell.y));
  }
  // The cleared level is smaller, and the bits are counted without touching the sets.
  EXPECT_LT(changes[0].bitsAfter, changes[0].bitsBefore);
  EXPECT_EQ(changes[0].bitsBefore, LevelSet(decodedBefore->levels).LevelBits(49));
}

TEST(Compare, BytesOutsideTheLevelsAreNamedByRegion) {
  auto base = BaseLevels();
  const PatchBytes before = Image(*base);
  PatchBytes after = before;
  // Inverting all bits guarantees a different value whatever the random filler put there.
  const auto flip = [&after](std::size_t at) { after[at] = static_cast<uint8_t>(~after[at]); };
  for (std::size_t at : {std::size_t{8}, std::size_t{0x438E}, std::size_t{0x438F}, std::size_t{0x4663},
                         std::size_t{0x5000}, std::size_t{0x5001}, std::size_t{0x9615}})
    flip(at);
  flip(0x400F);  // the level data region's last byte, past the 50 levels' stream: not a change
  const RomDiff diff = Diff(before, after);
  EXPECT_TRUE(diff.levels.empty());
  EXPECT_TRUE(diff.outside.sameOffsets);
  EXPECT_EQ(diff.outside.bytes, 7);
  // Ends are exclusive and neighbouring bytes merge: 0x438E and 0x438F become 0x438E to 0x4390.
  // The seven flipped bytes thus give five stretches, in file order.
  const std::vector<std::tuple<int64_t, int64_t, RomRegion>> expected = {
      {8, 9, RomRegion::Header},           {0x438E, 0x4390, RomRegion::Palette},
      {0x4663, 0x4664, RomRegion::TestLevelNumber}, {0x5000, 0x5002, RomRegion::Other},
      {0x9615, 0x9616, RomRegion::Chr}};
  ASSERT_EQ(diff.outside.stretches.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(diff.outside.stretches[i].start, std::get<0>(expected[i])) << i;
    EXPECT_EQ(diff.outside.stretches[i].end, std::get<1>(expected[i])) << i;
    EXPECT_EQ(diff.outside.stretches[i].region, std::get<2>(expected[i])) << i;
  }
}

TEST(Compare, ExtraBytesAndManyStretchesAreBounded) {
  const PatchBytes before(1 << 20, 0);
  PatchBytes after = before;
  // Every second byte changes, so no two touch and each is a stretch of its own. That makes
  // (1048576 - 65536) / 2 = 491520, and the appended byte brings it to 491521, far more than are
  // listed; the rest must show up in unlisted.
  for (std::size_t i = 0x10000; i < after.size(); i += 2) after[i] = 1;
  after.push_back(0);  // a byte only the second image holds differs, whatever its value
  const RomDiff diff = Diff(before, after);
  EXPECT_EQ(diff.outside.bytes, static_cast<int64_t>((before.size() - 0x10000) / 2 + 1));
  EXPECT_EQ(diff.outside.stretches.size(), kMaxListedStretches);
  EXPECT_EQ(diff.outside.stretches.size() + diff.outside.unlisted, static_cast<std::size_t>(diff.outside.bytes));
  EXPECT_EQ(diff.outside.sizeAfter, diff.outside.sizeBefore + 1);
}

TEST(Compare, OtherLayoutComparesOnlyTheNamedRegionsAtTheirOwnOffsets) {
  auto base = BaseLevels();
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 3);
  const PatchBytes original = MakeRomImage(*base, chr, palette, kOriginalOffsets, RandomBytes(24592, 11));
  // Flipped after the original image is built, so this palette byte is the one difference in the
  // named regions. The fillers differ in length, and with unlike offsets they must not be
  // compared.
  palette[1] ^= 0x01;
  const PatchBytes expanded = MakeRomImage(*base, chr, palette, kExpandedOffsets, RandomBytes(kExpandedSize, 11));
  const RomDiff diff = DiffRoms(*Decoded(original, kOriginalOffsets), *Decoded(expanded));
  EXPECT_TRUE(diff.levels.empty());
  EXPECT_FALSE(diff.outside.sameOffsets);
  ASSERT_EQ(diff.outside.bytes, 1);
  // The position reported is the one in the second image.
  EXPECT_EQ(diff.outside.stretches[0].start, kExpandedOffsets.Palette + 1);
  EXPECT_EQ(diff.outside.stretches[0].region, RomRegion::Palette);
}

TEST(Compare, APatchOfThePairGivesTheSameDiff) {
  auto base = BaseLevels();
  const PatchBytes before = Image(*base);
  NextTile(*base, 0, 0, 0);
  base->Level(4).singleX = 20;
  PatchBytes after = Image(*base);
  after[0x9700] ^= 0xFF;
  // The report of the direct pair is the reference; each format then has to carry the level edits
  // and the loose byte through creating and applying a patch.
  const std::string expected = DiffText(Diff(before, after));
  for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
    PatchBytes patch, patched;
    std::string error;
    ASSERT_EQ(CreatePatch(format, before, after, &patch, &error), PatchStatus::Ok) << error;
    ASSERT_EQ(ApplyPatch(before, patch, &patched, &error), PatchStatus::Ok) << error;
    EXPECT_EQ(DiffText(Diff(before, patched)), expected);
  }
}

TEST(Compare, TextAndJsonSayTheSame) {
  auto base = BaseLevels();
  const PatchBytes before = Image(*base);
  NextTile(*base, 2, 0, 5);
  base->Level(4).singleX = 12, base->Level(4).singleY = 0;
  PatchBytes after = Image(*base);
  after[0x5000] ^= 1;
  after[0x4663] ^= 1;
  const RomDiff diff = Diff(before, after);
  // Changed levels come in ascending order, so indices 2 and 4 are entries 0 and 1, printed as
  // levels 3 and 5.
  const auto& two = diff.levels[0];
  const auto& five = diff.levels[1];
  char expectedText[1024];
  std::snprintf(expectedText, sizeof expectedText,
                "Level 3: 1 cell differs; bits %d \u2192 %d\n"
                "  (0, 5) %d\u2192%d\n"
                "Level 5: 2 cells differ; bits %d \u2192 %d\n"
                "  (12, 0) %d\u21929\n"
                "  (10, 13) 9\u2192%d\n"
                "  single sprite moved from (10, 13) to (12, 0)\n"
                "3 cells in 2 levels differ.\n"
                "Outside the level data 2 bytes differ:\n"
                "  test level number: 0x4663\n"
                "  0x5000\n",
                two.bitsBefore, two.bitsAfter, two.cells[0].before, two.cells[0].after, five.bitsBefore,
                five.bitsAfter, five.cells[0].before, five.cells[1].after);
  EXPECT_EQ(DiffText(diff), expectedText);

  char expectedJson[1024];
  // JSON gives in decimal what the text gives in hex: 0x4663 is 18019 and 0x5000 is 20480, each
  // with an exclusive end one higher. A stretch in no named region gets an empty region string.
  std::snprintf(expectedJson, sizeof expectedJson,
                "{\"same_levels\": false, \"cells\": 3, \"levels\": [\n"
                "  {\"level\": 3, \"bits_before\": %d, \"bits_after\": %d, \"cells\": [{\"x\": 0, \"y\": 5, "
                "\"before\": %d, \"after\": %d}], \"sprites\": []},\n"
                "  {\"level\": 5, \"bits_before\": %d, \"bits_after\": %d, \"cells\": [{\"x\": 12, \"y\": 0, "
                "\"before\": %d, \"after\": 9}, {\"x\": 10, \"y\": 13, \"before\": 9, \"after\": %d}], "
                "\"sprites\": [{\"change\": \"single moved\", \"from\": [10, 13], \"to\": [12, 0]}]}],\n"
                " \"outside\": {\"same_offsets\": true, \"size_before\": 40976, \"size_after\": 40976, "
                "\"bytes\": 2, \"stretches\": [\n"
                "  {\"start\": 18019, \"end\": 18020, \"region\": \"test level number\"},\n"
                "  {\"start\": 20480, \"end\": 20481, \"region\": \"\"}], \"unlisted_stretches\": 0}}\n",
                two.bitsBefore, two.bitsAfter, two.cells[0].before, two.cells[0].after, five.bitsBefore,
                five.bitsAfter, five.cells[0].before, five.cells[1].after);
  EXPECT_EQ(DiffJson(diff), expectedJson);

  EXPECT_EQ(DiffText(Diff(before, before)),
            "The level data is the same: no cell or sprite of the 50 levels differs.\n"
            "Outside the level data no byte differs.\n");
}

TEST(Compare, StatusLine) {
  // The verb agrees with the number of cells, each noun with its own count, and zero cells drops
  // the level count altogether.
  EXPECT_EQ(ComparisonStatus(12, 3, "hack-base.nes"), "12 cells in 3 levels differ from hack-base.nes");
  EXPECT_EQ(ComparisonStatus(1, 1, "a.nes"), "1 cell in 1 level differs from a.nes");
  EXPECT_EQ(ComparisonStatus(0, 0, "a.nes"), "No cell differs from a.nes");
}

TEST(Compare, ImageShorterThanItsRegionsReadsZerosAndNegativeOffsetsAreRefused) {
  DecodedRom rom;
  std::string error;
  // Three bytes end before any region starts, yet decoding succeeds and the regions read as zeros;
  // no known layout fits such an image.
  ASSERT_TRUE(DecodeRomImage(PatchBytes{'N', 'E', 'S'}, kExpandedOffsets, &rom, &error));
  EXPECT_EQ(rom.regions.chr[0], 0);
  EXPECT_EQ(LayoutOfImage(rom.image), nullptr);
  // A copy, so that one offset can be made negative while the others stay valid. Unlike a short
  // image, this must fail and give an error text.
  RomOffsets negative = kExpandedOffsets;
  negative.Graphic = -1;
  EXPECT_FALSE(DecodeRomImage(PatchBytes(100), negative, &rom, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
