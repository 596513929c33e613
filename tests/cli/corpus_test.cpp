// mirk against the corpus of bad inputs: every input ends in its outcome (loaded with zeros,
// refused with its message, imported as a valid level), nothing crashes, and no file changes
// that the command was not asked to write. Then writes that fail part-way.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "mirk_runner.h"
#include "rom/rom_offsets.h"
#include "tests/corpus/bad_inputs.h"

namespace {

using corpus::BadInput;
using corpus::Outcome;
using corpus::Role;

// What `mirk dump` prints for a level set: the cells as the editor shows them.
std::string DumpText(const LevelSet& levels) {
  std::string text;
  for (int l = 0; l < kLevelCount; ++l) {
    text += "Level " + std::to_string(l + 1) + "\n";
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) text += static_cast<char>('0' + levels.GetCell(l, x, y));
      text += '\n';
    }
  }
  return text;
}

std::string DumpOf(const std::string& rom, const RomOffsets& offsets) {
  auto levels = std::make_unique<LevelSet>();
  corpus::ExpectedLevels(rom, offsets, levels.get());
  return DumpText(*levels);
}

class MirkCorpusTest : public testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    rom = folder + "/" + corpus::kCorpusRomName;
    corpus::WriteBytes(rom, corpus::MakeCorpusRom());
  }
  void TearDown() override { RemoveFolder(folder); }

  std::string folder;
  std::string rom;  // the good ROM that offsets texts and level files are tried with
};

TEST_P(MirkCorpusTest, EndsInItsOutcome) {
  const BadInput& row = GetParam();
  const std::string input = folder + "/input";
  row.make(input);
  const corpus::Fingerprint inputBefore = corpus::FingerprintOf(input);
  const corpus::Fingerprint romBefore = corpus::FingerprintOf(rom);

  switch (row.role) {
    case Role::Rom: {
      const MirkRun run = RunMirk({"dump", input, "--offsets", corpus::HexList(row.offsets)});
      if (row.mirk == Outcome::Loaded) {
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(run.out == DumpOf(input, row.offsets)) << "the levels differ";
      } else {
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find("mirk: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(input), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
      }
      break;
    }
    case Role::OffsetsText: {
      const MirkRun run = RunMirk({"dump", rom, "--offsets", row.text});
      if (row.mirk == Outcome::Loaded) {
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        RomOffsets offsets = corpus::ParseHexList(row.text);
        CheckOffsets(&offsets);
        EXPECT_TRUE(run.out == DumpOf(rom, offsets)) << "the levels differ";
      } else {
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err.substr(0, 200);
      }
      break;
    }
    case Role::LevelFile: {
      const std::vector<unsigned char> image = ReadFileBytes(rom);
      auto levels = std::make_unique<LevelSet>();
      corpus::ExpectedLevels(rom, kOriginalOffsets, levels.get());
      const MirkRun run = RunMirk({"import", rom, "--level", "1", input});
      if (row.mirk == Outcome::Imported) {
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        levels->Level(0) = corpus::ExpectedImport(input, levels->Level(0));
        EXPECT_TRUE(RunMirk({"dump", rom}).out == DumpText(*levels)) << "the levels differ";
        // Only the level data region was written.
        const std::vector<unsigned char> after = ReadFileBytes(rom);
        ASSERT_EQ(after.size(), image.size());
        for (std::size_t i = 0; i < image.size(); ++i) {
          if (i >= std::size_t(kOriginalOffsets.LevStrt) && i < std::size_t(kOriginalOffsets.LevStop)) continue;
          ASSERT_EQ(after[i], image[i]) << "byte " << i << " outside the level data region";
        }
      } else {
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find(input), std::string::npos) << run.err;
        EXPECT_EQ(corpus::FingerprintOf(rom), romBefore);
      }
      break;
    }
    case Role::OffsetsFile:
      FAIL() << "mirk reads no offsets file";
  }
  EXPECT_EQ(corpus::FingerprintOf(input), inputBefore) << "the input was changed";
  if (row.role != Role::LevelFile) {
    EXPECT_EQ(corpus::FingerprintOf(rom), romBefore);
  }
}

std::vector<BadInput> MirkRows() {
  std::vector<BadInput> rows;
  for (BadInput& row : corpus::BadInputs())
    if (row.mirk != Outcome::NotApplicable) rows.push_back(std::move(row));
  return rows;
}

std::string RowName(const testing::TestParamInfo<BadInput>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BadInputs, MirkCorpusTest, testing::ValuesIn(MirkRows()), RowName);

// A save whose write fails, at once or part-way, is reported; the same save then works.
TEST_F(MirkCorpusTest, AFailedWriteIsReportedChangesNothingAndTheNextSaveWorks) {
  const std::string level = folder + "/level.mirk";
  corpus::WriteBytes(level, corpus::RandomBytes(kLevelFileSize, 21));
  auto levels = std::make_unique<LevelSet>();
  corpus::ExpectedLevels(rom, kOriginalOffsets, levels.get());
  levels->Level(0) = corpus::ExpectedImport(level, levels->Level(0));
  const std::vector<unsigned char> image = ReadFileBytes(rom);

  const MirkRun full = RunMirk({"import", "/dev/full", "--level", "1", level});
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;

  // The first 100 bytes of the stream go in, then the file may grow no further (no backup: its
  // copy of the ROM would already meet the limit).
  const rlim_t limit = static_cast<rlim_t>(kOriginalOffsets.LevStrt) + 100;
  const MirkRun partial = RunMirk({"import", rom, "--level", "1", level, "--no-backup"}, limit);
  EXPECT_EQ(partial.exitStatus, 1);
  EXPECT_NE(partial.err.find(rom), std::string::npos) << partial.err;
  EXPECT_TRUE(ReadFileBytes(rom) == image) << "a failed save must leave the ROM as it was";

  const MirkRun again = RunMirk({"import", rom, "--level", "1", level});
  ASSERT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_TRUE(RunMirk({"dump", rom}).out == DumpText(*levels));
}

}  // namespace
