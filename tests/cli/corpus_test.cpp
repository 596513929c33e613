// mirk against the corpus of bad inputs: every input ends in its outcome (loaded with zeros,
// refused with its message, imported as a valid level), nothing crashes, and no file changes
// that the command was not asked to write. Then writes that fail part-way. The corpus ROM ends
// with its last region, no layout's size: its offsets are named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "rom/rom_offsets.h"
#include "tests/support/bad_inputs.h"

namespace {

using corpus::BadInput;
using corpus::Outcome;
using corpus::Role;

std::string DumpOf(const std::string& rom, const RomOffsets& offsets) {
  auto levels = std::make_unique<LevelSet>();
  corpus::ExpectedLevels(rom, offsets, levels.get());
  return DumpText(*levels);
}

class MirkCorpusTest : public testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    rom = folder + "/" + corpus::kCorpusRomName;
    WriteFileBytes(rom, corpus::MakeCorpusRom());
  }

  ScratchFolder scratch;
  const std::string folder = scratch.path();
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
      const ProgramRun run = RunMirk({"dump", input, "--offsets", corpus::HexList(row.offsets)});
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
      const ProgramRun run = RunMirk({"dump", rom, "--offsets", row.text});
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
      const ProgramRun run = RunMirk({"import", rom, "--level", "1", input, "--preset", "original"});
      if (row.mirk == Outcome::Imported) {
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        levels->Level(0) = corpus::ExpectedImport(input, levels->Level(0));
        EXPECT_TRUE(RunMirk({"dump", rom, "--preset", "original"}).out == DumpText(*levels)) << "the levels differ";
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

INSTANTIATE_TEST_SUITE_P(BadInputs, MirkCorpusTest, testing::ValuesIn(corpus::RowsFor(&BadInput::mirk)),
                         corpus::RowName);

// A save whose write fails, at once or part-way, is reported; the same save then works.
TEST_F(MirkCorpusTest, AFailedWriteIsReportedChangesNothingAndTheNextSaveWorks) {
  const std::string level = folder + "/level.mirk";
  WriteFileBytes(level, RandomBytes(kLevelFileSize, 21));
  auto levels = std::make_unique<LevelSet>();
  corpus::ExpectedLevels(rom, kOriginalOffsets, levels.get());
  levels->Level(0) = corpus::ExpectedImport(level, levels->Level(0));
  const std::vector<unsigned char> image = ReadFileBytes(rom);

  const ProgramRun full = RunMirk({"import", "/dev/full", "--level", "1", level, "--preset", "original"});
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;

  // The first 100 bytes of the stream go in, then the file may grow no further (no backup: its
  // copy of the ROM would already meet the limit).
  const rlim_t limit = static_cast<rlim_t>(kOriginalOffsets.LevStrt) + 100;
  const ProgramRun partial = RunMirk({"import", rom, "--level", "1", level, "--no-backup", "--preset", "original"}, FileSizeLimited(limit));
  EXPECT_EQ(partial.exitStatus, 1);
  EXPECT_NE(partial.err.find(rom), std::string::npos) << partial.err;
  EXPECT_TRUE(ReadFileBytes(rom) == image) << "a failed save must leave the ROM as it was";

  const ProgramRun again = RunMirk({"import", rom, "--level", "1", level, "--preset", "original"});
  ASSERT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_TRUE(RunMirk({"dump", rom, "--preset", "original"}).out == DumpText(*levels));
}

}  // namespace
