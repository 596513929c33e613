// The editing tools' cell work: which cells each tool paints, painted through the level set's
// rules, and blocks and levels as text.
#include "level/cell_edits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/level_sets.h"

namespace {

// The one level the tests paint; all others must come through unchanged.
constexpr int kLevel = 7;

// The level the cases paint: these rows at the top left, kind 0 everywhere else. A single sprite
// and two group sprites stand in the bottom row.
const std::vector<std::string> kBase = {
    "11100000",
    "10102200",
    "11100200",
    "00000000",
    "98800000",
};

// A level whose top left shows `rows` and whose other cells show `rest`.
LevelGrid GridOf(const std::vector<std::string>& rows, char rest = '0') {
  LevelGrid grid;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      // The first row's width decides what is inside, so no row may be shorter than it. With no
      // rows at all the test of y fails first and rows[0] is not read.
      const bool inside = y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[0].size());
      grid[y][x] = static_cast<uint8_t>((inside ? rows[y][x] : rest) - '0');
    }
  }
  return grid;
}

std::unique_ptr<LevelSet> BaseLevels() {
  auto levels = std::make_unique<LevelSet>();
  levels->Reset();
  // An empty string means the grid was accepted. The 9 puts the single sprite at (0, 4), the two
  // 8s put group sprites at (1, 4) and (2, 4).
  EXPECT_EQ(LevelFromGrid(GridOf(kBase), &levels->Level(kLevel)), "");
  return levels;
}

// Each row gives 28 characters and a line end, so cell (x, y) stands at 29 * y + x; the level text
// cases cut and edit at such offsets. A kind above 9 comes out as a character after '9', which is
// how a bad character gets into a text.
std::string Dump(const LevelGrid& grid) {
  std::string text;
  for (const auto& row : grid) {
    for (uint8_t kind : row) text += static_cast<char>('0' + kind);
    text += '\n';
  }
  return text;
}

int CellsDiffering(const LevelGrid& a, const LevelGrid& b) {
  int count = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) count += a[y][x] != b[y][x];
  return count;
}

// For texts that must parse: a fault is reported as a test failure, yet the block is still
// returned and the test goes on.
CellBlock Block(const std::string& text) {
  CellBlock block;
  EXPECT_EQ(ParseBlockText(text, kColumns, kRows, &block), "");
  return block;
}

const CellRect kTopRight{3, 0, 5, 4};  // columns 3 to 7 of rows 0 to 3

// One tool call and the level it must leave behind. `paints` receives the grid shown before
// painting, because fills, replacements and copies choose their cells from it. `expected` and
// `rest` are passed to GridOf.
struct PaintCase {
  std::string name;
  std::function<CellPaints(const LevelGrid& shown)> paints;
  std::vector<std::string> expected;  // the top left afterwards
  char rest = '0';                    // what every other cell shows afterwards
  // True when the paints ask for more than seven group sprites, so that one already placed has to
  // leave its cell.
  bool gaveWay = false;
};

// GoogleTest finds this by its name and prints the case with it in messages, instead of the bytes
// of the struct.
void PrintTo(const PaintCase& c, std::ostream* out) { *out << c.name; }

class Painting : public ::testing::TestWithParam<PaintCase> {};

// Paints one case, then checks the cells shown, the outcome reported, the sprite rules and the
// levels that were not painted.
TEST_P(Painting, LandsAsPaintingByHandWould) {
  auto levels = BaseLevels();
  // Copied before painting, since ApplyPaints changes `levels` in place and the records are
  // compared with this copy afterwards.
  const auto untouched = std::make_unique<LevelSet>(*levels);
  const LevelGrid before = ShownGrid(*levels, kLevel);
  const PaintOutcome outcome = ApplyPaints(*levels, kLevel, GetParam().paints(before));
  const LevelGrid after = ShownGrid(*levels, kLevel);
  const LevelGrid expected = GridOf(GetParam().expected, GetParam().rest);
  EXPECT_EQ(Dump(after), Dump(expected));
  // Counted from the expected grid, so paints that repeat the kind shown, or stay hidden under a
  // sprite, must not add to the count.
  EXPECT_EQ(outcome.changedCells, CellsDiffering(before, expected));
  EXPECT_EQ(outcome.groupSpriteGaveWay, GetParam().gaveWay);
  // `changed` is about the record, not the cells shown: kind 6 painted under the single sprite
  // changes the record while changedCells stays 0.
  EXPECT_EQ(outcome.changed, !SameRecord(levels->Level(kLevel), untouched->Level(kLevel)));
  EXPECT_EQ(DescribeGridFault(after), "") << "every tool keeps the sprite rules";
  for (int level = 0; level < kLevelCount; ++level) {
    if (level == kLevel) continue;
    EXPECT_TRUE(SameRecord(levels->Level(level), untouched->Level(level))) << level;
  }
}

// The eighth-sprite case starts with two group sprites and paints kind 8 on columns 0 to 7 of row
// 3. Columns 0 to 4 bring the count to seven; each later cell then takes over the last slot, which
// ends in column 7, so columns 4 to 6 show 0 again. In the column-zero case the sprite at (0, 3)
// is the seventh and gives way to the one at (4, 3). Replacing 8 by 0 clears (1, 4) but not (2,
// 4), as a level needs at least one group sprite.
INSTANTIATE_TEST_SUITE_P(
    Cells, Painting,
    ::testing::Values(
        PaintCase{"Rectangle",
                  [](const LevelGrid&) { return RectanglePaints(CellRect::Spanning({3, 2}, {1, 1}), 3); },
                  {"11100000", "13332200", "13330200", "00000000", "98800000"}},
        PaintCase{"RectangleHalfOffTheLevel", [](const LevelGrid&) { return RectanglePaints({-2, -1, 4, 3}, 5); },
                  {"55100000", "55102200", "11100200", "00000000", "98800000"}},
        PaintCase{"RectangleOffTheLevel", [](const LevelGrid&) { return RectanglePaints({28, 0, 3, 3}, 5); }, kBase},
        PaintCase{"ShallowLine", [](const LevelGrid&) { return LinePaints({0, 3}, {7, 2}, 4); },
                  {"11100000", "10102200", "11104444", "44440000", "98800000"}},
        PaintCase{"SteepLine", [](const LevelGrid&) { return LinePaints({2, 0}, {3, 4}, 6); },
                  {"11600000", "10602200", "11160200", "00060000", "98860000"}},
        PaintCase{"ReversedSteepLine", [](const LevelGrid&) { return LinePaints({3, 4}, {2, 0}, 6); },
                  {"11600000", "10602200", "11160200", "00060000", "98860000"}},
        PaintCase{"DiagonalLineLeavingTheLevel", [](const LevelGrid&) { return LinePaints({2, 2}, {-3, -3}, 5); },
                  {"51100000", "15102200", "11500200", "00000000", "98800000"}},
        PaintCase{"FillAnArea", [](const LevelGrid& shown) { return FloodFillPaints(shown, {0, 0}, 7); },
                  {"77700000", "70702200", "77700200", "00000000", "98800000"}},
        PaintCase{"FillAnEnclosedCell", [](const LevelGrid& shown) { return FloodFillPaints(shown, {1, 1}, 7); },
                  {"11100000", "17102200", "11100200", "00000000", "98800000"}},
        PaintCase{"FillTheRestOfTheLevel", [](const LevelGrid& shown) { return FloodFillPaints(shown, {20, 10}, 3); },
                  {"11133333", "10132233", "11133233", "33333333", "98833333"}, '3'},
        PaintCase{"FillWithinASelection",
                  [](const LevelGrid& shown) { return FloodFillPaints(shown, {5, 0}, 3, &kTopRight); },
                  {"11133333", "10132233", "11133233", "00033333", "98800000"}},
        PaintCase{"FillStartingOutsideTheSelection",
                  [](const LevelGrid& shown) { return FloodFillPaints(shown, {0, 3}, 3, &kTopRight); }, kBase},
        PaintCase{"FillStartingNextToTheSelection",
                  [](const LevelGrid& shown) { return FloodFillPaints(shown, {2, 3}, 3, &kTopRight); }, kBase},
        PaintCase{"FillWithTheKindShown", [](const LevelGrid& shown) { return FloodFillPaints(shown, {0, 0}, 1); },
                  kBase},
        PaintCase{"ReplaceInTheLevel", [](const LevelGrid& shown) { return ReplacePaints(shown, 2, 0); },
                  {"11100000", "10100000", "11100000", "00000000", "98800000"}},
        PaintCase{"ReplaceWithinASelection",
                  [](const LevelGrid& shown) {
                    // Columns 0 to 3 of rows 0 to 2. The zeros at (3, 0), (1, 1), (3, 1) and (3,
                    // 2) become 5; those further right are outside and stay.
                    const CellRect left{0, 0, 4, 3};
                    return ReplacePaints(shown, 0, 5, &left);
                  },
                  {"11150000", "15152200", "11150200", "00000000", "98800000"}},
        PaintCase{"Paste", [](const LevelGrid&) { return PastePaints(Block("12\n34\n"), {6, 3}); },
                  {"11100000", "10102200", "11100200", "00000012", "98800034"}},
        PaintCase{"PasteFlippedHorizontally",
                  [](const LevelGrid&) {
                    // The rows turn into 321 and 654, and the paste puts their left end in column
                    // 5, so they just reach column 7.
                    CellBlock block = Block("123\n456\n");
                    block.FlipHorizontally();
                    return PastePaints(block, {5, 2});
                  },
                  {"11100000", "10102200", "11100321", "00000654", "98800000"}},
        PaintCase{"PasteFlippedVertically",
                  [](const LevelGrid&) {
                    // The rows come out as 56, 34, 12 and land in rows 1 to 3. An uneven number of
                    // rows also shows that the middle one keeps its place.
                    CellBlock block = Block("12\n34\n56\n");
                    block.FlipVertically();
                    return PastePaints(block, {6, 1});
                  },
                  {"11100000", "10102256", "11100234", "00000012", "98800000"}},
        PaintCase{"PasteClippedAtTheTopLeft", [](const LevelGrid&) { return PastePaints(Block("12\n34\n"), {-1, -1}); },
                  {"41100000", "10102200", "11100200", "00000000", "98800000"}},
        PaintCase{"PasteOfABlockCopiedHere",
                  [](const LevelGrid& shown) { return PastePaints(CopyBlock(shown, {0, 0, 3, 3}), {4, 2}); },
                  {"11100000", "10102200", "11101110", "00001010", "98801110"}},
        // The sprite rules.
        PaintCase{"ANineMovesTheSingleSprite", [](const LevelGrid&) { return RectanglePaints({5, 0, 1, 1}, 9); },
                  {"11100900", "10102200", "11100200", "00000000", "08800000"}},
        PaintCase{"ANineOverAGroupSpriteTakesItsPlace", [](const LevelGrid&) { return RectanglePaints({2, 4, 1, 1}, 9); },
                  {"11100000", "10102200", "11100200", "00000000", "08900000"}},
        PaintCase{"AnEighthGroupSpriteMakesTheLastSlotGiveWay",
                  [](const LevelGrid&) { return RectanglePaints({0, 3, 8, 1}, 8); },
                  {"11100000", "10102200", "11100200", "88880008", "98800000"}, '0', true},
        PaintCase{"AGroupSpriteInColumnZeroGivesWay",
                  [](const LevelGrid&) { return PastePaints(Block("08888\n80008\n"), {0, 2}); },
                  {"11100000", "10102200", "08888200", "00008000", "98800000"}, '0', true},
        PaintCase{"TheLastGroupSpriteStaysUnderATileKind",
                  [](const LevelGrid& shown) { return ReplacePaints(shown, 8, 0); },
                  {"11100000", "10102200", "11100200", "00000000", "90800000"}},
        PaintCase{"TheSingleSpriteStaysUnderATileKind",
                  [](const LevelGrid&) { return RectanglePaints({0, 4, 1, 1}, 6); }, kBase}),
    [](const ::testing::TestParamInfo<PaintCase>& row) { return row.param.name; });

// Dragging from either end must give the same cells, with the second list in reverse order. A line
// that rounded its halfway points by direction would fail this.
TEST(LinePaints, ALineDraggedEitherWayCoversTheSameCellsInPathOrder) {
  // The pairs cover shallow and steep slopes, a vertical line, a single cell and a start left of
  // the level.
  const CellPoint ends[][2] = {{{0, 0}, {27, 13}}, {{3, 9}, {20, 2}}, {{5, 5}, {5, 0}}, {{0, 7}, {27, 6}},
                               {{9, 9}, {9, 9}},   {{-4, 2}, {6, 5}}};
  for (const auto& end : ends) {
    const CellPaints forward = LinePaints(end[0], end[1], 1);
    CellPaints backward = LinePaints(end[1], end[0], 1);
    ASSERT_EQ(forward.size(), backward.size());
    for (std::size_t i = 0; i < forward.size(); ++i) {
      const CellPaint& a = forward[i];
      // Cell i from the front is paired with cell i from the back of the other list.
      const CellPaint& b = backward[backward.size() - 1 - i];
      EXPECT_TRUE(a.x == b.x && a.y == b.y) << "cell " << i;
      // Each cell touches the one before it: a stroke leaves no hole.
      if (i == 0) continue;
      // The larger of the two distances may be 1, so a diagonal step counts as touching.
      EXPECT_LE(std::max(std::abs(a.x - forward[i - 1].x), std::abs(a.y - forward[i - 1].y)), 1);
    }
    // The pair starting at (-4, 2) is left out, as its first end lies off the level. For the
    // others the path must begin and end exactly on the two points given; for (9, 9) to (9, 9)
    // that is one and the same cell.
    if (end[0].x >= 0) {
      EXPECT_TRUE(forward.front().x == end[0].x && forward.front().y == end[0].y);
      EXPECT_TRUE(forward.back().x == end[1].x && forward.back().y == end[1].y);
    }
  }
}

// The single sprite at (0, 4) hides the cell painted, so the record takes kind 6 while the grid
// shown still has 9 there.
TEST(PaintOutcome, ATileKindUnderASpriteChangesTheRecordButNoCellShown) {
  auto levels = BaseLevels();
  const PaintOutcome outcome = ApplyPaints(*levels, kLevel, RectanglePaints({0, 4, 1, 1}, 6));
  EXPECT_EQ(outcome.changedCells, 0);
  EXPECT_TRUE(outcome.changed);
  // The record already holds kind 6 under the sprite, so the same paint a second time changes
  // nothing.
  const PaintOutcome again = ApplyPaints(*levels, kLevel, RectanglePaints({0, 4, 1, 1}, 6));
  EXPECT_FALSE(again.changed);
  // Levels count from 0, so kLevelCount is one past the last and must be turned down without a
  // change.
  EXPECT_FALSE(ApplyPaints(*levels, kLevelCount, RectanglePaints({0, 0, 2, 2}, 3)).changed);
}

TEST(CellBlock, CopiesFlipsAndWritesItsText) {
  const auto levels = BaseLevels();
  // The corners are given bottom right first; Spanning puts them in order, giving columns 1 to 4
  // of rows 1 to 3.
  CellBlock block = CopyBlock(ShownGrid(*levels, kLevel), CellRect::Spanning({4, 3}, {1, 1}));
  EXPECT_EQ(BlockText(block), "0102\n1100\n0000\n");
  block.FlipHorizontally();
  // After both flips the block is turned by 180 degrees: the first row 0102 is now the last and
  // reads 2010.
  block.FlipVertically();
  EXPECT_EQ(BlockText(block), "0000\n0011\n2010\n");
  // Column 30 is past the last column, 27, so nothing of the rectangle is left to copy.
  EXPECT_TRUE(CopyBlock(ShownGrid(*levels, kLevel), {30, 2, 4, 4}).Empty());
  // Only columns 26 and 27 of rows 12 and 13 lie on the level, so the 5 by 5 request shrinks to 2
  // by 2.
  EXPECT_EQ(BlockText(CopyBlock(ShownGrid(*levels, kLevel), {26, 12, 5, 5})), "00\n00\n");
}

// A text for ParseBlockText with either the exact fault it must report or the size of the block it
// must give; width and height are not looked at when a fault is expected.
struct TextCase {
  std::string name;
  std::string text;
  std::string fault;  // "" when the text is a block
  int width = 0, height = 0;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class BlockTexts : public ::testing::TestWithParam<TextCase> {};

// An accepted text must also survive the way back: BlockText of the parsed block has to equal the
// text with plain line ends.
TEST_P(BlockTexts, AreReadOrRefusedWithWhereTheyGoWrong) {
  CellBlock block;
  // A width no parse can give, so that a refused text writing to the block would show.
  block.width = 99;
  EXPECT_EQ(ParseBlockText(GetParam().text, kColumns, kRows, &block), GetParam().fault);
  if (!GetParam().fault.empty()) {
    EXPECT_EQ(block.width, 99) << "a refused text leaves the block alone";
    return;
  }
  EXPECT_EQ(block.width, GetParam().width);
  EXPECT_EQ(block.height, GetParam().height);
  std::string plain = GetParam().text;
  // BlockText ends its lines with a bare '\n', so the carriage returns of CRLF texts are taken out
  // before comparing.
  for (std::size_t at; (at = plain.find('\r')) != std::string::npos;) plain.erase(at, 1);
  // back() needs a text that is not empty; the empty text is refused and has returned above.
  if (plain.back() != '\n') plain += '\n';
  EXPECT_EQ(BlockText(block), plain);
}

// A paste takes `mirk dump`'s output as it is, "Level N" line and all; lines count from it.
TEST(BlockTextsAfterDumpsLevelLine, AreReadWithTheLinesCountedFromIt) {
  CellBlock block;
  EXPECT_EQ(ParseBlockText("Level 7\r\n12\r\n34\r\n", kColumns, kRows, &block), "");
  EXPECT_EQ(BlockText(block), "12\n34\n");
  EXPECT_EQ(ParseBlockText("Level 7\n12\n3x\n", kColumns, kRows, &block),
            "line 3, column 2: 'x' is not a cell kind (0 to 9)");
  EXPECT_EQ(ParseBlockText("Level\n12\n", kColumns, kRows, &block),
            "line 1, column 1: 'L' is not a cell kind (0 to 9)")
      << "a heading without a number is no dump's";
}

const std::string kFullRow(28, '5');

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Columns count bytes from 1: in NotAscii the two-byte letter is reported by its first byte, 0xC3,
// in column 3. A line of the wrong length is reported where it first differs: a line of 2 cells
// under one of 3 at column 3, its first missing cell, and a line of 2 under one of 1 at column 2,
// its first extra cell. A carriage return is accepted only directly before a '\n', so one at the
// very end is refused. CutAtANul passes its length, 6, since a plain literal would stop at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, BlockTexts,
    ::testing::Values(
        TextCase{"TwoByTwo", "12\n34\n", "", 2, 2},
        TextCase{"WithoutAFinalLineEnd", "12\n34", "", 2, 2},
        TextCase{"WindowsLineEnds", "120\r\n349\r\n", "", 3, 2},
        TextCase{"OneCell", "8", "", 1, 1},
        TextCase{"AWholeLevel", Lines(kFullRow, 14), "",
                 28, 14},
        TextCase{"Empty", "", "the text holds no cells"},
        TextCase{"NotADigit", "1234567\n123456+\n", "line 2, column 7: '+' is not a cell kind (0 to 9)"},
        TextCase{"ASpace", "12 4\n", "line 1, column 3: ' ' is not a cell kind (0 to 9)"},
        TextCase{"ATab", "12\t4\n", "line 1, column 3: character 0x09 is not a cell kind (0 to 9)"},
        TextCase{"NotAscii", "12\xC3\xA9\n", "line 1, column 3: character 0xC3 is not a cell kind (0 to 9)"},
        TextCase{"ALoneCarriageReturn", "12\r34\n", "line 1, column 3: character 0x0D is not a cell kind (0 to 9)"},
        TextCase{"AFinalCarriageReturn", "12\n34\r", "line 2, column 3: character 0x0D is not a cell kind (0 to 9)"},
        TextCase{"ADelete", "12\x7F\n", "line 1, column 3: character 0x7F is not a cell kind (0 to 9)"},
        TextCase{"AShortLine", "123\n123\n12\n", "line 3, column 3: the line has 2 cells; line 1 has 3"},
        TextCase{"ALongLine", "1\n12\n", "line 2, column 2: the line has 2 cells; line 1 has 1"},
        TextCase{"AnEmptyLine", "12\n\n34\n", "line 2, column 1: the line is empty"},
        TextCase{"CutAtANul", std::string("12\n3\0\n", 6), "line 2, column 2: the text is cut short by a NUL byte"},
        TextCase{"TwoFinalLineEnds", "12\n34\n\n", "line 3, column 1: the line is empty"},
        TextCase{"TooWide", kFullRow + "1\n", "line 1, column 29: more than 28 cells in a line"},
        TextCase{"TooHigh", Lines("12", 15),
                 "line 15, column 1: more than 14 lines"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return row.param.name; });

// A level's text as `mirk dump` prints it, without the "Level N" line, after `change`.
std::string LevelText(const std::function<void(LevelGrid&)>& change = nullptr) {
  LevelGrid grid = GridOf(kBase);
  // An empty function is skipped. `change` may store values that are no kinds: 'x' - '0' is 72,
  // which Dump turns back into 'x'.
  if (change) change(grid);
  return Dump(grid);
}

// A whole level as text, with the fault ParseLevelText must report. `cells` is needed where the
// text has more or less than the plain rows, such as a byte order mark or blank lines at the end.
struct LevelTextCase {
  std::string name;
  std::string text;
  std::string fault;
  std::string cells = "";  // what the level read dumps to; empty: the text after its heading
};

void PrintTo(const LevelTextCase& c, std::ostream* out) { *out << c.name; }

class LevelTexts : public ::testing::TestWithParam<LevelTextCase> {};

TEST_P(LevelTexts, AreReadOnlyWhenTheyKeepTheSpriteRules) {
  LevelGrid grid{};
  // A value no valid text can give, so a refused text that wrote to the grid would show in this
  // cell.
  grid[0][0] = 42;
  EXPECT_EQ(ParseLevelText(GetParam().text, &grid), GetParam().fault);
  if (GetParam().fault.empty()) {
    // rfind from position 0 only tests whether the text starts with "Level ". The cells then begin
    // after the first line end, at 9 for "Level 12\n"; without a heading they begin at 0.
    const std::size_t heading = GetParam().text.rfind("Level ", 0) == 0 ? GetParam().text.find('\n') + 1 : 0;
    EXPECT_EQ(Dump(grid), GetParam().cells.empty() ? GetParam().text.substr(heading) : GetParam().cells);
  } else {
    EXPECT_EQ(grid[0][0], 42) << "a refused text leaves the grid alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LevelTexts,
    ::testing::Values(
        LevelTextCase{"ALevel", LevelText(), ""},
        LevelTextCase{"AfterTheDumpsHeading", "Level 12\n" + LevelText(), ""},
        LevelTextCase{"AfterAHeadingEndingInCrLf", "Level 12\r\n" + LevelText(), ""},
        LevelTextCase{"SevenGroupSprites",
                      LevelText([](LevelGrid& g) { for (int x = 10; x < 15; ++x) g[13][x] = 8; }), ""},
        LevelTextCase{"ThirteenLines", LevelText().substr(29), "the text has 13 lines of cells; a level has 14"},
        LevelTextCase{"ShortLines", "1234\n1234\n", "line 1, column 5: the line has 4 cells; a level has 28"},
        LevelTextCase{"ABadCharacterAfterTheHeading", "Level 3\n" + LevelText([](LevelGrid& g) { g[2][5] = 'x' - '0'; }),
                      "line 4, column 6: 'x' is not a cell kind (0 to 9)"},
        LevelTextCase{"AHeadingWithoutANumber", "Level \n" + LevelText(),
                      "line 1, column 1: 'L' is not a cell kind (0 to 9)"},
        LevelTextCase{"AByteOrderMarkFirst", "\xEF\xBB\xBFLevel 2\n" + LevelText(), "", LevelText()},
        LevelTextCase{"AByteOrderMarkWithoutHeading", "\xEF\xBB\xBF" + LevelText(), "", LevelText()},
        LevelTextCase{"BlanksAfterTheHeadingsNumber", "Level 2 \t\r\n" + LevelText(), "", LevelText()},
        LevelTextCase{"BlankLinesAtTheEnd", LevelText() + "\n \r\n\t\n\n", "", LevelText()},
        LevelTextCase{"NoFinalLineEnd", LevelText().substr(0, 14 * 29 - 1), "", LevelText()},
        LevelTextCase{"ABlankLineAmongTheCells", LevelText().insert(29, "\n"), "line 2, column 1: the line is empty"},
        LevelTextCase{"CutAtANul", "Level 4\n" + LevelText().replace(3 * 29 + 6, 1, 1, '\0'),
                      "line 5, column 7: the text is cut short by a NUL byte"},
        LevelTextCase{"ASecondNine", LevelText([](LevelGrid& g) { g[6][3] = 9; }),
                      "line 7, column 4: the level has 2 single sprites (kind 9); it needs exactly one"},
        LevelTextCase{"ASecondNineAfterTheHeading", "Level 1\n" + LevelText([](LevelGrid& g) { g[6][3] = 9; }),
                      "line 8, column 4: the level has 2 single sprites (kind 9); it needs exactly one"},
        LevelTextCase{"NoNine", LevelText([](LevelGrid& g) { g[4][0] = 0; }),
                      "the level has no single sprite (kind 9); it needs exactly one"},
        LevelTextCase{"NoEight", LevelText([](LevelGrid& g) { g[4][1] = g[4][2] = 1; }),
                      "the level has no group sprite (kind 8); it needs one to seven"},
        LevelTextCase{"AnEighthEight",
                      LevelText([](LevelGrid& g) { for (int x = 10; x < 17; ++x) g[12 + x % 2][x] = 8; }),
                      "line 14, column 14: the level has 9 group sprites (kind 8); it allows at most seven"}),
    [](const ::testing::TestParamInfo<LevelTextCase>& row) { return row.param.name; });

// The fault's x and y count from 0, unlike the lines and columns in the parse messages, and the
// grid is indexed row first: grid[3][5] is x 5, y 3. DescribeGridFault must give the same text as
// the fault itself.
TEST(FindGridFault, NamesTheCellOfAKindAboveNine) {
  LevelGrid grid = GridOf(kBase);
  grid[3][5] = 12;
  const GridFault fault = FindGridFault(grid);
  EXPECT_EQ(fault.text, DescribeGridFault(grid));
  EXPECT_EQ(fault.x, 5);
  EXPECT_EQ(fault.y, 3);
}

}  // namespace
