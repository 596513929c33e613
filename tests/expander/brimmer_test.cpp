// Brimmer run as a user runs it, on small sources of our own, in a fresh folder per test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kBrimmer = BuiltProgram("Brimmer");

constexpr std::size_t kSourceSize = 24592;    // header, one 16 KB PRG bank, one 8 KB CHR bank
constexpr std::size_t kExpandedSize = 40976;  // header, two PRG banks, the CHR bank

const std::string kUnableToOpen = "Unable to open source file.\n";
const std::string kUnableToCreate = "Unable to create expanded ROM file.\n";
const std::string kUnableToWrite = "Unable to write expanded ROM file.\n";

// The start of an iNES header that counts one PRG bank, as the shipped ROM's.
const std::vector<uint8_t> kInesStart = {'N', 'E', 'S', 0x1A, 1};

// A source in the shipped layout cut at `size` (at least the header): bytes that vary from one
// offset to the next and differ from the values the expander sets at header byte 4 and at file
// offsets 1,834 and 1,838 of the source.
std::vector<uint8_t> PatternBytes(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13 + 1);
  std::copy_n(kInesStart.begin(), std::min(size, kInesStart.size()), bytes.begin());
  return bytes;
}

// The expanded image of a source file, written out offset by offset from the layout.
std::vector<uint8_t> ExpectedImage(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> source(kSourceSize, 0);
  std::copy_n(file.begin(), std::min(file.size(), kSourceSize), source.begin());
  std::vector<uint8_t> image(kExpandedSize, 0);
  for (std::size_t o = 0; o < 16; ++o) image[o] = source[o];
  image[4] = 2;                                                          // two PRG banks
  for (std::size_t o = 10888; o <= 16393; ++o) image[o - 10888 + 16] = source[o];  // level data
  // Output bytes 5,522 to 16,399 stay zero: the rest of the new bank.
  for (std::size_t o = 16; o < kSourceSize; ++o) image[o + 0x4000] = source[o];
  for (std::size_t o = 27272; o <= 32777; ++o) image[o] = 0;            // old level data cleared
  image[18218] = 0x00;
  image[18222] = 0x80;
  return image;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) { return ReadFileBytes(path.string()); }
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) { WriteFileBytes(path.string(), bytes); }

std::set<std::string> FolderEntries(const fs::path& folder) {
  const std::vector<std::string> names = ::FolderEntries(folder.string());
  return std::set<std::string>(names.begin(), names.end());
}

// Compares images so that a failure names the first offset that differs.
void ExpectSameImage(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  const auto difference = std::mismatch(expected.begin(), expected.end(), actual.begin());
  if (difference.first != expected.end()) {
    ADD_FAILURE() << "first difference at output offset " << (difference.first - expected.begin())
                  << ": expected " << int{*difference.first} << ", got " << int{*difference.second};
  }
}

class ExpanderTest : public testing::Test {
 protected:
  ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

struct SizeCase {
  const char* name;
  std::size_t sourceSize;
};
void PrintTo(const SizeCase& sizeCase, std::ostream* out) { *out << sizeCase.sourceSize << " bytes"; }

class ExpandedImageTest : public ExpanderTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(ExpandedImageTest, EveryByteFollowsTheLayout) {
  const std::vector<uint8_t> source = PatternBytes(GetParam().sourceSize);
  WriteBytes(folder_ / "game.nes", source);

  const ProgramRun run = RunProgram(kBrimmer, {(folder_ / "game.nes").string()});

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "");
  ExpectSameImage(ExpectedImage(source), ReadBytes(folder_ / "game_expanded.nes"));
  EXPECT_EQ(ReadBytes(folder_ / "game.nes"), source);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ExpandedImageTest,
    testing::Values(SizeCase{"Full", kSourceSize},
                    SizeCase{"LongerOnesTailIsIgnored", kSourceSize + 5000},
                    SizeCase{"ShorterEndingInTheLevelData", 12000},
                    SizeCase{"ShorterEndingBeforeTheSetBytes", 1000},
                    SizeCase{"HeaderOnly", 16}),
    [](const testing::TestParamInfo<SizeCase>& sizeCase) { return std::string(sizeCase.param.name); });

TEST_F(ExpanderTest, HeaderOnlySourceGivesZerosButTheHeaderAndLevelAddress) {
  std::vector<uint8_t> header(16, 0);
  std::copy(kInesStart.begin(), kInesStart.end(), header.begin());
  WriteBytes(folder_ / "empty.nes", header);
  ASSERT_EQ(RunProgram(kBrimmer, {(folder_ / "empty.nes").string()}).exitStatus, 0);

  std::vector<uint8_t> expected(kExpandedSize, 0);
  std::copy(kInesStart.begin(), kInesStart.end(), expected.begin());
  expected[4] = 2;
  expected[18222] = 0x80;
  ExpectSameImage(expected, ReadBytes(folder_ / "empty_expanded.nes"));
}

// The editor reads the expanded image with its "Expanded" offsets: every region must hold what
// the "Original" offsets find in the source, and the level region the whole new bank.
TEST_F(ExpanderTest, EditorFindsTheSameRegionsWithTheExpandedOffsets) {
  const std::vector<uint8_t> source = PatternBytes(kSourceSize);
  WriteBytes(folder_ / "game.nes", source);
  ASSERT_EQ(RunProgram(kBrimmer, {(folder_ / "game.nes").string()}).exitStatus, 0);
  const std::vector<uint8_t> image = ReadBytes(folder_ / "game_expanded.nes");
  ASSERT_EQ(image.size(), kExpandedSize);

  const RomOffsets& from = kOriginalOffsets;
  const RomOffsets& to = kExpandedOffsets;
  const auto region = [](const std::vector<uint8_t>& bytes, int32_t start, int32_t length) {
    return std::vector<uint8_t>(bytes.begin() + start, bytes.begin() + start + length);
  };
  EXPECT_EQ(region(image, to.Palette, 32), region(source, from.Palette, 32));
  EXPECT_EQ(region(image, to.Graphic, 640), region(source, from.Graphic, 640));
  EXPECT_EQ(image[to.TstLvlNum], source[from.TstLvlNum]);

  const int32_t levelLength = from.LevStop - from.LevStrt;
  EXPECT_EQ(to.LevStop - to.LevStrt, 16384);
  EXPECT_EQ(region(image, to.LevStrt, levelLength), region(source, from.LevStrt, levelLength));
  const std::vector<uint8_t> rest = region(image, to.LevStrt + levelLength, to.LevStop - to.LevStrt - levelLength);
  EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; }));
}

struct NameCase {
  const char* test;
  const char* source;    // relative to the working folder
  const char* expanded;  // the one new file, beside the source
};
void PrintTo(const NameCase& nameCase, std::ostream* out) { *out << '"' << nameCase.source << '"'; }

// An output name as long as a folder entry may be (255 bytes).
const std::string kLongestStem(255 - std::string("_expanded.nes").size(), 'g');
const std::string kLongestSource = kLongestStem + ".nes";
const std::string kLongestExpanded = kLongestStem + "_expanded.nes";

class OutputNameTest : public ExpanderTest, public testing::WithParamInterface<NameCase> {};

TEST_P(OutputNameTest, OutputLandsBesideTheSource) {
  const fs::path source = folder_ / GetParam().source;
  fs::create_directories(source.parent_path());
  const std::vector<uint8_t> bytes = PatternBytes(kSourceSize);
  WriteBytes(source, bytes);

  RunOptions options;
  options.workingDirectory = folder_.string();
  const ProgramRun run = RunProgram(kBrimmer, {GetParam().source}, options);

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "");
  const fs::path expanded = folder_ / GetParam().expanded;
  EXPECT_EQ(FolderEntries(source.parent_path()),
            (std::set<std::string>{source.filename().string(), expanded.filename().string()}));
  ExpectSameImage(ExpectedImage(bytes), ReadBytes(expanded));
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    testing::Values(NameCase{"LowerCaseEnding", "game.nes", "game_expanded.nes"},
                    NameCase{"UpperCaseEndingIsKept", "game.NES", "game.NES_expanded.nes"},
                    NameCase{"NoEnding", "rom", "rom_expanded.nes"},
                    NameCase{"OnlyTheEnding", ".nes", "_expanded.nes"},
                    NameCase{"Spaces", "my game.nes", "my game_expanded.nes"},
                    NameCase{"InASubfolder", "old roms/my game.nes", "old roms/my game_expanded.nes"},
                    NameCase{"LongestOutputName", kLongestSource.c_str(), kLongestExpanded.c_str()}),
    [](const testing::TestParamInfo<NameCase>& nameCase) { return std::string(nameCase.param.test); });

TEST_F(ExpanderTest, UsageNamesTheProgramAsInvoked) {
  const fs::path link = folder_ / "Expand Rom";
  ASSERT_EQ(symlink(kBrimmer.c_str(), link.c_str()), 0);

  for (const std::string& argv0 : {link.string(), std::string("./Expand Rom")}) {
    SCOPED_TRACE(argv0);
    RunOptions options;
    options.argv0 = argv0;
    options.workingDirectory = folder_.string();
    const ProgramRun run = RunProgram(link.string(), {}, options);

    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "usage:  " + argv0 + " <srcfile>\n");
    EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Expand Rom"});
  }
}

TEST_F(ExpanderTest, VersionIsPrintedAndNoFileIsWritten) {
  RunOptions options;
  options.workingDirectory = folder_.string();
  const ProgramRun run = RunProgram(kBrimmer, {"--version"}, options);

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "Brimmer " MIRK_VERSION "\n");
  EXPECT_TRUE(FolderEntries(folder_).empty());
}

TEST_F(ExpanderTest, ArgumentsAfterTheSourceAreIgnored) {
  WriteBytes(folder_ / "game.nes", PatternBytes(kSourceSize));
  WriteBytes(folder_ / "other.nes", PatternBytes(kSourceSize));

  const ProgramRun run = RunProgram(
      kBrimmer, {(folder_ / "game.nes").string(), (folder_ / "other.nes").string(), "-v"});

  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(FolderEntries(folder_), (std::set<std::string>{"game.nes", "game_expanded.nes", "other.nes"}));
}

// An earlier output that differs (an expanded ROM edited since) is kept in its backups first, as
// mirk keeps a ROM's; one that holds the new image already is not copied.
TEST_F(ExpanderTest, AnEarlierOutputIsReplacedWholeAfterABackup) {
  const std::vector<uint8_t> source = PatternBytes(kSourceSize);
  const std::vector<uint8_t> edited(kExpandedSize + 9000, 0xEE);
  WriteBytes(folder_ / "game.nes", source);
  WriteBytes(folder_ / "game_expanded.nes", edited);

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const ProgramRun result = RunProgram(kBrimmer, {(folder_ / "game.nes").string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out + result.err, "");
    ExpectSameImage(ExpectedImage(source), ReadBytes(folder_ / "game_expanded.nes"));
    EXPECT_EQ(FolderEntries(folder_),
              (std::set<std::string>{"game.nes", "game_expanded.nes", "game_expanded.nes backups"}));
    const std::string backups = (folder_ / "game_expanded.nes backups").string();
    const std::vector<std::string> kept = BackupEntries(backups);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(backups + "/" + kept[0]), edited);
  }
}

// Only a regular file is a source: a folder yields no bytes, and a named pipe would wait for a
// writer for ever. Standard error tells the file and why, a newline in its name escaped.
TEST_F(ExpanderTest, SourceThatCannotBeReadWritesNothing) {
  fs::create_directory(folder_ / "folder.nes");
  ASSERT_EQ(mkfifo((folder_ / "pipe.nes").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"missing.nes", "cannot open (No such file or directory)"},
               {"folder.nes", "cannot read (it is a folder)"},
               {"pipe.nes", "cannot read (it is a pipe)"},
               {"two\nlines.nes", "cannot open (No such file or directory)"}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.timeoutSeconds = 30;
    const ProgramRun run = RunProgram(kBrimmer, {(folder_ / c.name).string()}, options);

    EXPECT_EQ(run.exitStatus, 1);
    std::string shown = (folder_ / c.name).string();
    if (const std::size_t newline = shown.find('\n'); newline != std::string::npos) shown.replace(newline, 1, "\\n");
    EXPECT_EQ(run.out, kUnableToOpen);
    EXPECT_EQ(run.err, "Brimmer: " + shown + ": " + c.reason + "\n");
    EXPECT_EQ(FolderEntries(folder_), (std::set<std::string>{"folder.nes", "pipe.nes"}));
  }
}

// The output keeps the permission bits of the file it replaces, without setuid and setgid, and
// an output that is a link is written through to its target.
TEST_F(ExpanderTest, AReplacedOutputKeepsItsModeAndItsLink) {
  const std::vector<uint8_t> source = PatternBytes(kSourceSize);
  WriteBytes(folder_ / "game.nes", source);
  WriteBytes(folder_ / "game_expanded.nes", {1});
  const struct {
    mode_t before;
    mode_t after;
  } modes[] = {{0600, 0600}, {0640, 0640}, {06755, 0755}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.before);
    ASSERT_EQ(chmod((folder_ / "game_expanded.nes").c_str(), mode.before), 0);
    ASSERT_EQ(RunProgram(kBrimmer, {(folder_ / "game.nes").string()}).exitStatus, 0);
    struct stat info;
    ASSERT_EQ(stat((folder_ / "game_expanded.nes").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode.after);
  }

  fs::create_directory(folder_ / "kept");
  fs::rename(folder_ / "game_expanded.nes", folder_ / "kept" / "image.nes");
  fs::create_symlink("kept/image.nes", folder_ / "game_expanded.nes");
  ASSERT_EQ(RunProgram(kBrimmer, {(folder_ / "game.nes").string()}).exitStatus, 0);
  EXPECT_TRUE(fs::is_symlink(folder_ / "game_expanded.nes"));
  ExpectSameImage(ExpectedImage(source), ReadBytes(folder_ / "kept" / "image.nes"));
}

// Another user ("nobody") plants the output's name as a link to root's private file in a sticky
// folder that everyone may write: root's run refuses it, as the system's fs.protected_symlinks
// would, and the file stays as it was; root's own link there is written through.
TEST_F(ExpanderTest, AnotherUsersLinkAsTheOutputInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can plant a link as another user";
  const fs::path shared = folder_ / "shared", secret = folder_ / "secret.nes";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteBytes(shared / "game.nes", PatternBytes(kSourceSize));
  WriteBytes(secret, {1, 2, 3});
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  fs::create_symlink(secret, shared / "game_expanded.nes");
  ASSERT_EQ(lchown((shared / "game_expanded.nes").c_str(), 65534, 65534), 0);

  ProgramRun run = RunProgram(kBrimmer, {(shared / "game.nes").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kUnableToCreate);
  EXPECT_EQ(run.err, "Brimmer: " + (shared / "game_expanded.nes").string() +
                         ": cannot write (it is another user's link in a shared folder)\n");
  EXPECT_EQ(ReadBytes(secret), (std::vector<uint8_t>{1, 2, 3}));

  ASSERT_EQ(lchown((shared / "game_expanded.nes").c_str(), 0, 0), 0);
  run = RunProgram(kBrimmer, {(shared / "game.nes").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadBytes(secret).size(), kExpandedSize);
}

TEST_F(ExpanderTest, FolderInTheOutputsPlaceIsLeftAlone) {
  WriteBytes(folder_ / "game.nes", PatternBytes(kSourceSize));
  fs::create_directory(folder_ / "game_expanded.nes");
  WriteBytes(folder_ / "game_expanded.nes" / "keep", {1, 2, 3});

  const ProgramRun run = RunProgram(kBrimmer, {(folder_ / "game.nes").string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kUnableToCreate);
  EXPECT_EQ(FolderEntries(folder_), (std::set<std::string>{"game.nes", "game_expanded.nes"}));
  EXPECT_EQ(ReadBytes(folder_ / "game_expanded.nes" / "keep"), (std::vector<uint8_t>{1, 2, 3}));
}

// A folder that takes no new files: read-only to a user whom permissions bind (as root, the
// tests run Brimmer as "nobody").
TEST_F(ExpanderTest, FolderThatTakesNoNewFiles) {
  WriteBytes(folder_ / "game.nes", PatternBytes(kSourceSize));
  ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
  const ProgramRun run =
      geteuid() == 0
          ? RunProgram("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", kBrimmer, (folder_ / "game.nes").string()})
          : RunProgram(kBrimmer, {(folder_ / "game.nes").string()});
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);

  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(run.out, kUnableToCreate);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"game.nes"});
}

// A file that is no ROM in the shipped layout is refused with the reason, and nothing is written;
// so is an output name that is a link to the source, which would replace the source.
TEST_F(ExpanderTest, SourceOfAnotherLayoutOrOutputThatIsTheSourceIsRefused) {
  std::vector<uint8_t> expanded = PatternBytes(kExpandedSize), threeBanks = PatternBytes(kSourceSize);
  expanded[4] = 2;
  threeBanks[4] = 3;
  std::vector<uint8_t> noHeader = PatternBytes(kSourceSize);
  noHeader[3] = 0;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* out;
    const char* reason;
  } cases[] = {
      {"Empty", {}, "Source file is not a ROM in the shipped layout.\n", "it is empty"},
      {"ShorterThanAHeader", std::vector<uint8_t>(kInesStart.begin(), kInesStart.end()),
       "Source file is not a ROM in the shipped layout.\n", "it has no iNES header"},
      {"NoHeader", noHeader, "Source file is not a ROM in the shipped layout.\n", "it has no iNES header"},
      {"ExpandedAlready", expanded, "Source file is not a ROM in the shipped layout.\n",
       "it is expanded already (its header counts 2 program banks)"},
      {"ThreeBanks", threeBanks, "Source file is not a ROM in the shipped layout.\n",
       "its header counts 3 program banks, not 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder_ / "game.nes", c.bytes);
    const ProgramRun run = RunProgram(kBrimmer, {(folder_ / "game.nes").string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "Brimmer: " + (folder_ / "game.nes").string() + ": " + c.reason + "\n");
    EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"game.nes"});
  }

  const std::vector<uint8_t> source = PatternBytes(kSourceSize);
  WriteBytes(folder_ / "game.nes", source);
  fs::create_symlink("game.nes", folder_ / "game_expanded.nes");
  const ProgramRun run = RunProgram(kBrimmer, {(folder_ / "game.nes").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kUnableToCreate);
  EXPECT_EQ(run.err, "Brimmer: " + (folder_ / "game_expanded.nes").string() +
                         ": cannot write (it is the same file as the input \"" + (folder_ / "game.nes").string() + "\")\n");
  EXPECT_EQ(ReadBytes(folder_ / "game.nes"), source);
  EXPECT_EQ(FolderEntries(folder_), (std::set<std::string>{"game.nes", "game_expanded.nes"}));
}

// A file-size limit makes the write fail part way, as a full disk does. SIGXFSZ keeps its default
// action, which would end a program that did not ignore it half-way through the write.
TEST_F(ExpanderTest, FailedWriteLeavesNoPartialImageAndKeepsTheEarlierOne) {
  WriteBytes(folder_ / "game.nes", PatternBytes(kSourceSize));
  RunOptions options;
  options.fileSizeLimit = 20000;

  for (bool earlierOutput : {false, true}) {
    SCOPED_TRACE(earlierOutput ? "earlier output" : "no earlier output");
    const std::vector<uint8_t> earlier = PatternBytes(kExpandedSize + 100);
    std::set<std::string> entries{"game.nes"};
    if (earlierOutput) {
      WriteBytes(folder_ / "game_expanded.nes", earlier);
      entries.insert("game_expanded.nes");
    }

    const ProgramRun run = RunProgram(kBrimmer, {(folder_ / "game.nes").string()}, options);

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, kUnableToWrite);
    EXPECT_EQ(FolderEntries(folder_), entries);
    if (earlierOutput) {
      EXPECT_EQ(ReadBytes(folder_ / "game_expanded.nes"), earlier);
    }
  }
}

}  // namespace
