// mirk check, run as a user runs it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "tests/support/files.h"
#include "tests/support/problem_rom.h"
#include "tests/support/run_program.h"

namespace {

// Splits at line breaks and drops text after the last one, so "a\nb\n" gives two lines and "a\nb"
// only one. Output that lacks its final line break therefore fails the tests' line counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class CheckCommand : public testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(problems, MakeProblemRom());
    WriteFileBytes(demo, MakeDemoRom());
  }
  // Must stay above the two paths: members are initialised in the order of their declaration, and
  // both paths are built from this folder.
  ScratchFolder scratch;
  const std::string problems = scratch.Path("problems.nes");
  const std::string demo = scratch.Path("demo.nes");
};

TEST_F(CheckCommand, LinesThenCountAndExitStatus) {
  const ProgramRun run = RunMirk({"check", problems});
  ASSERT_EQ(run.exitStatus, 0) << run.err;  // warnings and notes only
  const std::vector<std::string> lines = Lines(run.out);
  // Four findings and the line of totals. The check is fatal because the lines below are read by
  // index.
  ASSERT_EQ(lines.size(), 5u) << run.out;
  EXPECT_EQ(lines[0], problems + ": N2 the test level number byte is not 1; a patch made now starts the game there (it is 7)");
  // Only the fixed start of this line is compared; what follows it is left open.
  EXPECT_EQ(lines[1].rfind(problems + ": N3 non-zero bytes after the levels' end inside the region", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind(problems + ": level 3 (", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("): W3 two group sprites in one cell; only one is drawn (level: "), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find(": level 7 ("), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("): W4 two sprites in one cell; only the single sprite is drawn (level: "), std::string::npos);
  EXPECT_EQ(lines[4], "0 errors, 2 warnings, 2 notes");

  // Warnings count as errors under --strict; the demo ROM has nothing to count.
  EXPECT_EQ(RunMirk({"check", "--strict", problems}).exitStatus, 1);
  const ProgramRun clean = RunMirk({"check", "--strict", demo});
  EXPECT_EQ(clean.exitStatus, 0) << clean.out;
  EXPECT_EQ(clean.out, "0 errors, 0 warnings, 0 notes\n");
}

TEST_F(CheckCommand, JsonOfSeveralRoms) {
  const ProgramRun run = RunMirk({"check", "--json", demo, problems});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // The two brackets and one line for each of the four findings. The demo ROM comes first on the
  // command line but has no findings, so the first object already belongs to the other file.
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_EQ(lines[0], "[");
  // A finding about the ROM as a whole has null for its level and an empty list of cells. The
  // comma belongs to the line, and the last object must end without one.
  EXPECT_EQ(lines[1], "  {\"file\": \"" + problems + "\", \"code\": \"N2\", \"severity\": \"note\", \"level\": null, "
                      "\"cells\": [], \"text\": \"the test level number byte is not 1; a patch made now starts the game "
                      "there (it is 7)\", \"bits\": null},");
  EXPECT_NE(lines[4].find("\"code\": \"W4\", \"severity\": \"warning\", \"level\": 7, \"cells\": [["), std::string::npos)
      << lines[4];
  EXPECT_EQ(lines[4].back(), '}');
  EXPECT_EQ(lines[5], "]");
  EXPECT_EQ(RunMirk({"check", "--json", demo}).out, "[]\n");
}

// Errors give 1, as a file that cannot be read does, and the other ROMs are still checked.
TEST_F(CheckCommand, ErrorsAndUnreadableFiles) {
  std::vector<uint8_t> cut = MakeDemoRom();
  // The preset is chosen while the ROM is still whole and is then named on the command line, so
  // the check of the cut file uses these offsets.
  const OffsetPreset* preset = PresetFitting(cut.data(), cut.size(), static_cast<int64_t>(cut.size()));
  ASSERT_NE(preset, nullptr);
  // Leaving 100 bytes of the tiles makes the range only partly missing, which is the "partly" in
  // the expected message.
  cut.resize(static_cast<std::size_t>(preset->offsets.Graphic) + 100);  // the CHR tiles end past the file
  WriteFileBytes(scratch.Path("cut.nes"), cut);
  const ProgramRun errors = RunMirk({"check", "--preset", preset->option, scratch.Path("cut.nes")});
  EXPECT_EQ(errors.exitStatus, 1) << errors.err;
  EXPECT_NE(errors.out.find(": E3 the CHR tiles lie past the end of the file; read as zeros (partly: "), std::string::npos)
      << errors.out;

  const ProgramRun missing = RunMirk({"check", scratch.Path("none.nes"), demo});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.err.find("none.nes: cannot open"), std::string::npos) << missing.err;
  // The unreadable file gives exit status 1 but is not counted among the errors, so the totals are
  // those of the demo ROM alone.
  EXPECT_EQ(missing.out, "0 errors, 0 warnings, 0 notes\n");

  // Status 2 is for a wrong command line, here no ROM at all and an unknown option, and is kept
  // apart from the 1 of a failed check.
  EXPECT_EQ(RunMirk({"check"}).exitStatus, 2);
  EXPECT_EQ(RunMirk({"check", demo, "--verbose"}).exitStatus, 2);
}

}  // namespace
