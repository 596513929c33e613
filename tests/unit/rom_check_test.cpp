#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "document/rom_problems.h"
#include "problems/problem_text.h"
#include "problems/rom_check.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"
#include "tests/unit/bit_text.h"

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A level as the encoder writes an empty one: 14 sparse rows without entries, one group sprite
// at (0, 0), the single sprite at (0, 1).
const std::string kEmptyRow = "10 0 ";
const std::string kSprites = "001 00000 00000 00000 00001 ";
const std::string kEmptyLevel = Repeat(kEmptyRow, kRows) + kSprites;

// The stream of 50 levels: `first` as level 1 and `last` as level 50, empty levels between.
std::string Stream(const std::string& first = kEmptyLevel, const std::string& last = kEmptyLevel) {
  return first + Repeat(kEmptyLevel, kLevelCount - 2) + last;
}

// A ROM of the expanded layout's header and size, with its regions where each case can move
// them: the level data region last but one, `stream` at its start, test level number 1. Nothing
// in it for any rule to find.
struct CraftedRom {
  std::vector<uint8_t> file;
  RomOffsets offsets{0x9000, 0xA000, 0x10, 0x300, 0x400};

  explicit CraftedRom(const std::string& stream = Stream()) : file(static_cast<std::size_t>(kOffsetPresets[1].fileSize), 0) {
    const uint8_t header[] = {'N', 'E', 'S', 0x1A, 2, 1};
    std::copy(std::begin(header), std::end(header), file.begin());
    const std::vector<uint8_t> bytes = BytesFromBits(stream);
    std::copy(bytes.begin(), bytes.end(), file.begin() + offsets.LevStrt);
    file[static_cast<std::size_t>(offsets.TstLvlNum)] = 1;
  }
  std::vector<Problem> Check() const { return CheckStoredRom(RomBytesOf(file.data(), file.size(), offsets), offsets); }
};

std::string Codes(const std::vector<Problem>& problems) {
  std::string codes;
  for (const Problem& problem : problems) codes += std::string(codes.empty() ? "" : " ") + problem.Of().code;
  return codes;
}

struct RuleCase {
  const char* name;
  std::string code;
  int level;  // 1 to 50, 0 for the whole file
  std::vector<CellPlace> cells;
  void (*craft)(CraftedRom* rom);
};

std::vector<RuleCase> RuleCases() {
  return {
      {"RegionPastEnd", "E2", 0, {}, [](CraftedRom* rom) { rom->offsets.LevStop = 0xA011; }},
      {"ChrPastEnd", "E3", 0, {}, [](CraftedRom* rom) { rom->offsets.Graphic = 0x9F00; }},
      {"PalettePastEnd", "E4", 0, {}, [](CraftedRom* rom) { rom->offsets.Palette = 0xA000; }},
      {"TestLevelPastEnd", "E5", 0, {}, [](CraftedRom* rom) { rom->offsets.TstLvlNum = 0xA010; }},
      {"GroupCountZero", "W1", 1, {},
       [](CraftedRom* rom) { *rom = CraftedRom(Stream(Repeat(kEmptyRow, kRows) + "000 00000 00000 00000 00001")); }},
      {"SpriteOffGrid", "W2", 1, {{27, 1}},
       [](CraftedRom* rom) { *rom = CraftedRom(Stream(Repeat(kEmptyRow, kRows) + "001 00000 00000 11111 00001")); }},
      {"GroupSpritesShareACell", "W3", 1, {{5, 5}},
       [](CraftedRom* rom) { *rom = CraftedRom(Stream(Repeat(kEmptyRow, kRows) + "010 00101 00101 00101 00101 00000 00001")); }},
      {"SingleSpriteSharesACell", "W4", 50, {{0, 1}},
       [](CraftedRom* rom) { *rom = CraftedRom(Stream(kEmptyLevel, Repeat(kEmptyRow, kRows) + "001 00000 00001 00000 00001")); }},
      {"SparseColumnPast27", "W5", 1, {},
       [](CraftedRom* rom) { *rom = CraftedRom(Stream("10 1 001 11110 0 " + Repeat(kEmptyRow, kRows - 1) + kSprites)); }},
      {"SparseColumnRepeated", "W6", 1, {{3, 2}},
       [](CraftedRom* rom) {
         *rom = CraftedRom(Stream(Repeat(kEmptyRow, 2) + "10 1 001 00011 1 010 00011 0 " + Repeat(kEmptyRow, kRows - 3) + kSprites));
       }},
      {"RunPastTheRow", "W7", 1, {{25, 0}, {26, 0}, {27, 0}},
       [](CraftedRom* rom) {
         *rom = CraftedRom(Stream("00 1 11001 000 1 00110 001 0 000 " + Repeat(kEmptyRow, kRows - 1) + kSprites));
       }},
      // Level 50's first row stored as a raw row of zeros, 84 bits longer than the encoder writes
      // it; its sprites end in 15 zero bits, of which the region holds 7. The levels re-encoded
      // fit, and what the region lacks reads as the zeros the stream holds there.
      {"StreamPastTheRegion", "W8", 50, {},
       [](CraftedRom* rom) {
         *rom = CraftedRom(Stream(kEmptyLevel, "11 1 " + std::string(84, '0') + " " + Repeat(kEmptyRow, kRows - 1) +
                                                   "001 00001 00000 00000 00000"));
         rom->offsets.LevStop = rom->offsets.LevStrt + 415;  // the stream is 3,334 bits: 416.75 bytes
       }},
      // A run row of 1 with a 6 in column 4, under a group sprite: the save writes a run row of 1.
      {"HiddenTileRewritten", "N1", 1, {{4, 2}},
       [](CraftedRom* rom) {
         *rom = CraftedRom(Stream(Repeat(kEmptyRow, 2) + "00 1 00100 001 1 00001 110 0 001 " + Repeat(kEmptyRow, kRows - 3) +
                                  "001 00100 00010 00000 00001"));
       }},
      {"TestLevelNotOne", "N2", 0, {}, [](CraftedRom* rom) { rom->file[static_cast<std::size_t>(rom->offsets.TstLvlNum)] = 7; }},
      {"BytesAfterTheStream", "N3", 0, {}, [](CraftedRom* rom) { rom->file[static_cast<std::size_t>(rom->offsets.LevStrt + 2000)] = 0x40; }},
      {"NoKnownLayout", "N4", 0, {}, [](CraftedRom* rom) { rom->file.push_back(0); }},
  };
}

class RuleTest : public testing::TestWithParam<RuleCase> {};

// Each rule's own small ROM gives exactly its finding, in its place.
TEST_P(RuleTest, CraftedRomGivesExactlyThatFinding) {
  const RuleCase& c = GetParam();
  CraftedRom rom;
  c.craft(&rom);
  const std::vector<Problem> problems = rom.Check();
  ASSERT_EQ(Codes(problems), c.code);
  EXPECT_EQ(problems[0].level, c.level - 1);
  EXPECT_EQ(problems[0].cells, c.cells);
  EXPECT_EQ(problems[0].levelBits >= 0, c.code[0] == 'W') << "warnings carry the level's bits";
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, testing::ValuesIn(RuleCases()),
                         [](const testing::TestParamInfo<RuleCase>& row) { return std::string(row.param.name); });

TEST(RomCheck, CleanRomAndEveryRuleHasItsCode) {
  EXPECT_EQ(Codes(CraftedRom().Check()), "");
  std::set<std::string> codes;
  for (std::size_t i = 0; i < kRuleCount; ++i) EXPECT_TRUE(codes.insert(AllRules()[i].code).second);
}

// The levels being edited take more than the region: the error names the three largest levels.
TEST(RomCheck, LevelsTooLargeNameTheLargest) {
  CraftedRom rom;
  rom.offsets.LevStop = rom.offsets.LevStrt + 500;
  const std::vector<uint8_t> stored = BytesFromBits(Stream());
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(stored.data(), static_cast<int32_t>(stored.size()));
  const int big[] = {12, 3, 40};  // level numbers, largest first
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < kRows - i; ++y)
      for (int x = 0; x < kColumns; ++x) levels->Level(big[i] - 1).cells[y][x] = static_cast<uint8_t>(x % 8);
  const std::vector<Problem> problems = CheckRom(RomBytesOf(rom.file.data(), rom.file.size(), rom.offsets), rom.offsets, *levels);
  ASSERT_EQ(Codes(problems), "E1");
  EXPECT_NE(problems[0].text.find("(6526 bits, 2526 more than the region's 4000; the largest: level 12 1241 bits, level 3 1157 bits, level 40 1073 bits)"),
            std::string::npos)
      << problems[0].text;
}

// Our encoder never writes what the stream's warnings are about: the demo ROM and every set of
// levels we save give none, however their rows are coded. Sprites share a cell only where the
// levels hold them so, which painting never makes.
TEST(RomCheck, SavedRomsGiveNoWarnings) {
  const std::vector<uint8_t> demo = MakeDemoRom();
  const OffsetPreset* preset = PresetFitting(demo.data(), demo.size(), static_cast<int64_t>(demo.size()));
  ASSERT_NE(preset, nullptr);
  const std::vector<Problem> demoProblems = CheckStoredRom(RomBytesOf(demo.data(), demo.size(), preset->offsets), preset->offsets);
  EXPECT_EQ(CountProblems(demoProblems).errors + CountProblems(demoProblems).warnings, 0) << Codes(demoProblems);

  std::mt19937 random(34);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 1);
  const std::vector<uint8_t> filler(static_cast<std::size_t>(kOffsetPresets[1].fileSize), 0);
  for (int round = 0; round < 8; ++round) {
    auto levels = std::make_unique<LevelSet>();
    if (round % 2 == 0)
      MakeLevels(levels.get(), static_cast<unsigned>(round));
    else
      MakeEveryCodingLevels(random, levels.get());
    std::vector<uint8_t> image = MakeRomImage(*levels, chr, palette, kExpandedOffsets, filler);
    for (const Problem& problem : CheckStoredRom(RomBytesOf(image.data(), image.size(), kExpandedOffsets), kExpandedOffsets)) {
      const bool sharing = problem.rule == RuleId::SpritesShare || problem.rule == RuleId::GroupSpritesShare;
      EXPECT_TRUE(problem.Of().severity == Severity::Note || (sharing && round % 2 == 1))
          << "round " << round << ": " << ProblemLine("rom", problem);
    }
  }
}

// An empty file: every region past its end, and nothing else said twice.
TEST(RomCheck, EmptyFileHasEveryRegionPastItsEnd) {
  const RomBytes bytes = RomBytesOf(nullptr, 0, kOriginalOffsets);
  const std::vector<Problem> problems = CheckStoredRom(bytes, kOriginalOffsets);
  // Zeros decode to a group count of 0 and both sprites at (0, 0) in every level.
  EXPECT_EQ(Codes(problems), "E2 E3 E4 E5 N4" + Repeat(" W1 W4", kLevelCount));
  EXPECT_NE(problems[0].text.find("(wholly: 0x2A88 to 0x400A, the file ends at 0x0)"), std::string::npos) << problems[0].text;
}

std::vector<std::string> AsJson(const std::vector<Problem>& problems) {
  std::vector<std::string> json;
  for (const Problem& problem : problems) json.push_back(ProblemJson("rom", problem));
  return json;
}

// The editor's findings, checked again only where a level changed, are always those of a check
// made afresh: through random strokes, over a ROM with stored warnings.
TEST(RomProblems, KeptCurrentEqualsAFreshCheck) {
  CraftedRom rom(Stream("00 1 11001 000 1 00110 001 0 000 " + Repeat(kEmptyRow, kRows - 1) + kSprites));
  rom.offsets.LevStop = rom.offsets.LevStrt + 700;  // strokes can take the levels past the region
  const ScratchFolder scratch;
  WriteFileBytes(scratch.Path("rom.nes"), rom.file);
  const RomBytes bytes = RomBytesOf(rom.file.data(), rom.file.size(), rom.offsets);
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(bytes.levelData.data(), static_cast<int32_t>(bytes.levelData.size()));
  RomProblems kept;
  kept.ReadStored(scratch.Path("rom.nes"), rom.offsets);
  std::mt19937 random(5);
  for (int stroke = 0; stroke < 300; ++stroke) {
    int oldX = -1, oldY = -1;
    levels->SetCell(static_cast<int>(random() % 3), static_cast<int>(random() % kColumns),
                    static_cast<int>(random() % kRows), static_cast<int>(random() % kCellKinds), &oldX, &oldY);
    if (stroke % 50 == 0) levels->Level(1).groupX[0] = levels->Level(1).singleX, levels->Level(1).groupY[0] = levels->Level(1).singleY;
    ASSERT_EQ(AsJson(kept.Findings(*levels)), AsJson(CheckRom(bytes, rom.offsets, *levels))) << "stroke " << stroke;
  }
  EXPECT_NE(Codes(kept.Findings(*levels)).find("W7"), std::string::npos);
  kept.Clear();
  EXPECT_TRUE(kept.Findings(*levels).empty());
}

TEST(ProblemText, LineAndJson) {
  Problem problem;
  problem.rule = RuleId::SpritesShare;
  problem.level = 6;
  problem.cells = {{12, 3}};
  problem.text = Rule(RuleId::SpritesShare).text;
  problem.levelBits = 812;
  EXPECT_EQ(ProblemLine("demo.nes", problem),
            "demo.nes: level 7 (12, 3): W4 two sprites in one cell; only the single sprite is drawn (level: 812 bits)");
  EXPECT_EQ(ProblemJson("a\"\n.nes", problem),
            "{\"file\": \"a\\\"\\u000a.nes\", \"code\": \"W4\", \"severity\": \"warning\", \"level\": 7, \"cells\": [[12, 3]], "
            "\"text\": \"two sprites in one cell; only the single sprite is drawn\", \"bits\": 812}");
  problem.rule = RuleId::HiddenTilesRewritten;
  problem.text = "tiles";
  problem.level = -1;
  problem.levelBits = -1;
  problem.cells = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
  EXPECT_EQ(ProblemLine("x.nes", problem), "x.nes: (1, 1) (2, 1) (3, 1) and 2 more: N1 tiles");
  EXPECT_EQ(CountsLine({1, 2, 0}), "1 error, 2 warnings, 0 notes");
}

}  // namespace
