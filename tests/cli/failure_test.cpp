// mirk where things go wrong: long streams, long names, file-size limits with SIGXFSZ at its
// default action, lost output, inputs that are no regular files, a folder in an output's place,
// and names that would break a message line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "level/level_file.h"
#include "level/level_set.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/run_program.h"
#include "rom/rom_offsets.h"
#include "tests/support/long_streams.h"

namespace {

using Bytes = std::vector<unsigned char>;

class MirkFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = MakeDemoRom();
    romPath = Path("demo.nes");
    WriteFileBytes(romPath, rom.data(), rom.size());
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }

  ScratchFolder scratch;
  const std::string folder = scratch.path();
  std::string romPath;
  Bytes rom;
};

class LongStreams : public MirkFailures, public ::testing::WithParamInterface<corpus::LongStreamCase> {};

// `mirk decode` of the whole region and `mirk dump` of the ROM agree, however long the stream.
TEST_P(LongStreams, DumpShowsWhatDecodingTheWholeRegionGives) {
  const Bytes stream = corpus::LongStream(GetParam().bytes, GetParam().row);
  const Bytes expanded = corpus::RomWithStream(stream);
  WriteFileBytes(Path("big.nes"), expanded.data(), expanded.size());
  const RomOffsets& o = kExpandedOffsets;
  WriteFileBytes(Path("region.bin"), expanded.data() + o.LevStrt, static_cast<std::size_t>(o.LevStop - o.LevStrt));

  ASSERT_EQ(RunMirk({"decode", Path("region.bin"), Path("levels.bin")}).exitStatus, 0);
  const Bytes set = ReadFileBytes(Path("levels.bin"));
  ASSERT_EQ(set.size(), kLevelSetSize);
  auto levels = std::make_unique<LevelSet>();
  std::memcpy(levels->Record(0), set.data(), kLevelSetSize);
  EXPECT_EQ(levels->GetCell(49, 27, 13), kKindSingleSprite);

  const ProgramRun dump = RunMirk({"dump", Path("big.nes"), "--preset", "expanded"});
  ASSERT_EQ(dump.exitStatus, 0) << dump.err;
  EXPECT_EQ(dump.out, DumpText(*levels));
}

INSTANTIATE_TEST_SUITE_P(Mirk, LongStreams, ::testing::ValuesIn(corpus::kLongStreamCases),
                         corpus::LongStreamCaseName());

TEST_F(MirkFailures, OutputNamesOfTheLongestLengthAreWritten) {
  const std::string longest(255, 'x');
  const ProgramRun exported = RunMirk({"export", romPath, "--level", "1", "--out", Path(longest)});
  EXPECT_EQ(exported.exitStatus, 0) << exported.err;
  EXPECT_EQ(ReadFileBytes(Path(longest)).size(), kLevelFileSize);
  const std::string longestRom(255, 'r');
  const ProgramRun demo = RunMirk({"demo", Path(longestRom)});
  EXPECT_EQ(demo.exitStatus, 0) << demo.err;
  EXPECT_EQ(ReadFileBytes(Path(longestRom)), rom);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", longestRom, longest}));
}

// With SIGXFSZ at its default action a write beyond the limit would end mirk half-way; mirk
// ignores it, so the write fails, is reported, and is undone or removed.
TEST_F(MirkFailures, AFileSizeLimitUndoesTheWrite) {
  Bytes seven(kLevelFileSize);
  auto levels = std::make_unique<LevelSet>();
  MakeDemoLevels(levels.get());
  ExportLevelRecord(levels->Level(6), seven.data());
  WriteFileBytes(Path("l7.mirk"), seven.data(), seven.size());
  const rlim_t insideTheStream = static_cast<rlim_t>(kOriginalOffsets.LevStrt) + 100;

  const ProgramRun import =
      RunMirk({"import", romPath, "--level", "1", Path("l7.mirk"), "--no-backup"}, FileSizeLimited(insideTheStream));
  EXPECT_EQ(import.exitStatus, 1);
  EXPECT_EQ(import.err, "mirk: " + romPath + ": Unable to write to ROM. (File too large)\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom) << "byte for byte as before";

  const ProgramRun demo = RunMirk({"demo", Path("new.nes")}, FileSizeLimited(4096));
  EXPECT_EQ(demo.exitStatus, 1);
  EXPECT_EQ(demo.err, "mirk: " + Path("new.nes") + ": cannot write (File too large)\n");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", "l7.mirk"})) << "no temporary file";
}

TEST_F(MirkFailures, LostOutputIsAFailure) {
  for (const char* command : {"dump", "info", "--help"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> arguments{command};
    if (std::strcmp(command, "--help") != 0) arguments.push_back(romPath);
    RunOptions options;
    options.standardOutput = "/dev/full";
    const ProgramRun run = RunMirk(arguments, options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
  }
}

// Inputs that are no regular files are refused at once: a named pipe or standard input from a
// pipe would otherwise wait for ever, and a device reads as nothing.
TEST_F(MirkFailures, InputsThatAreNoRegularFilesAreRefused) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  Bytes one(kLevelFileSize, 0);
  WriteFileBytes(Path("one.mirk"), one.data(), one.size());
  for (const std::string& input : {Path("pipe"), std::string("/dev/stdin")}) {
    SCOPED_TRACE(input);
    const std::vector<std::vector<std::string>> commands = {
        {"info", input},
        {"dump", input},
        {"import", romPath, "--level", "1", input},
        {"decode", input, Path("levels.bin")},
    };
    for (const auto& command : commands) {
      const ProgramRun run = RunMirk(command, WithSilentStdin());
      EXPECT_EQ(run.exitStatus, 1) << command[0];
      EXPECT_EQ(run.err, "mirk: " + input + ": cannot read (it is a pipe)\n") << command[0];
    }
  }
  const ProgramRun device = RunMirk({"info", "/dev/zero"});
  EXPECT_EQ(device.exitStatus, 1);
  EXPECT_EQ(device.err, "mirk: /dev/zero: cannot read (it is a device)\n");
  EXPECT_EQ(ReadFileBytes(romPath), rom);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", "one.mirk", "pipe"}));
}

// A folder in the place of "Level 5.mirk" stops export --all before any file is replaced.
TEST_F(MirkFailures, ExportAllReplacesNoFileWhenOneTargetCannotBeWritten) {
  const std::string dir = Path("Levels");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  for (int i = 0; i < 4; ++i) WriteFileBytes(dir + "/" + LevelFileName(i), "old", 3);
  ASSERT_EQ(::mkdir((dir + "/Level 5.mirk").c_str(), 0755), 0);

  const ProgramRun run = RunMirk({"export", romPath, "--all", "--dir", dir});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + dir + "/Level 5.mirk: cannot write (it is a folder)\n");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadFileBytes(dir + "/" + LevelFileName(i)), (Bytes{'o', 'l', 'd'})) << i;
  EXPECT_EQ(FolderEntries(dir).size(), 5u) << "no temporary file";
}

TEST_F(MirkFailures, ANewlineInANameCannotForgeAMessageLine) {
  const std::string forged = Path("x\nmirk: all is well");
  const ProgramRun run = RunMirk({"dump", forged});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + Path("x\\nmirk: all is well") + ": cannot open (No such file or directory)\n");
  const ProgramRun usage = RunMirk({"dump", romPath, "--level", "1", "--bogus\nmirk: ok"});
  EXPECT_EQ(usage.err.rfind("mirk: unknown option --bogus\\nmirk: ok\n", 0), 0u) << usage.err;
}

// An output that is one of the command's inputs, by its own name, through a symbolic link or
// as a hard link, is refused before anything is written, whatever the command.
TEST_F(MirkFailures, AnOutputThatIsAnInputIsRefused) {
  WriteFileBytes(Path("levels.bin"), Bytes(20450, 0).data(), 20450);
  ASSERT_EQ(RunMirk({"decode", Path("demo.nes"), Path("levels.bin")}).exitStatus, 0);
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("levels.bin"), Path("hack.ips")}).exitStatus, 0);
  ASSERT_EQ(::symlink("demo.nes", Path("link.png").c_str()), 0);
  ASSERT_EQ(::symlink("levels.bin", Path("levels link.bin").c_str()), 0);
  ASSERT_EQ(::link(romPath.c_str(), Path("hard.ips").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("Levels").c_str(), 0755), 0);
  ASSERT_EQ(::link(romPath.c_str(), Path("Levels/Level 7.mirk").c_str()), 0);
  ASSERT_EQ(::symlink("demo.nes", Path("link.tmx").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("Maps").c_str(), 0755), 0);
  ASSERT_EQ(::link(romPath.c_str(), Path("Maps/cells.png").c_str()), 0);
  const std::vector<std::string> names{"Levels/Level 7.mirk", "Maps/cells.png", "demo.nes", "hack.ips", "hard.ips",
                                       "levels.bin"};
  std::vector<Bytes> before;
  for (const std::string& name : names) before.push_back(ReadFileBytes(Path(name)));

  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* output;
    const char* input;
  } cases[] = {
      {"ExportByItsName", {"export", romPath, "--level", "7", "--out", romPath}, "demo.nes", "demo.nes"},
      {"ExportAllIntoAHardLink", {"export", romPath, "--all", "--dir", Path("Levels")}, "Levels/Level 7.mirk", "demo.nes"},
      {"RenderThroughALink", {"render", romPath, "--level", "1", "--out", Path("link.png")}, "link.png", "demo.nes"},
      {"RenderAll", {"render", romPath, "--all", "--out", romPath}, "demo.nes", "demo.nes"},
      {"Sheet", {"sheet", romPath, "--out", Path("link.png")}, "link.png", "demo.nes"},
      {"TiledMapThroughALink", {"export", romPath, "--level", "1", "--out", Path("link.tmx")}, "link.tmx", "demo.nes"},
      {"TiledTilesetPictureIntoAHardLink", {"export", romPath, "--tmx", Path("Maps")}, "Maps/cells.png", "demo.nes"},
      {"Decode", {"decode", romPath, romPath}, "demo.nes", "demo.nes"},
      {"EncodeThroughALink", {"encode", Path("levels.bin"), Path("levels link.bin")}, "levels link.bin", "levels.bin"},
      {"PatchCreateIntoAHardLink", {"patch", "create", romPath, Path("levels.bin"), Path("hard.ips")}, "hard.ips", "demo.nes"},
      {"PatchApplyIntoThePatch", {"patch", "apply", romPath, Path("hack.ips"), Path("hack.ips")}, "hack.ips", "hack.ips"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunMirk(c.args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "mirk: " + Path(c.output) + ": cannot write (it is the same file as the input \"" +
                           Path(c.input) + "\"); nothing was written\n");
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(ReadFileBytes(Path(names[i])) == before[i]) << names[i];
  }
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Levels", "Maps", "demo.nes", "hack.ips", "hard.ips",
                                                              "levels link.bin", "levels.bin", "link.png", "link.tmx"}));
  EXPECT_EQ(FolderEntries(Path("Maps")), std::vector<std::string>{"cells.png"});
}

// Another user ("nobody") on a shared machine plants links and folders in a sticky folder that
// everyone may write (as /tmp), where root keeps a ROM and a private file. Whatever the system's
// fs.protected_symlinks says, no run writes through the other user's link: the command fails
// with a message and the files it named stay as they were.
TEST_F(MirkFailures, AnotherUsersLinksAndFoldersInASharedFolderAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant links and folders as another user";
  constexpr uid_t kNobody = 65534;
  const std::string shared = Path("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string sharedRom = shared + "/demo.nes", secret = Path("secret.txt");
  WriteFileBytes(sharedRom, rom.data(), rom.size());
  WriteFileText(secret, "root");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const auto plantLink = [&](const std::string& target, const std::string& link) {
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
  };
  // The backups folder made by the other user, with the record of the order made as a link to the ROM.
  const std::string backups = shared + "/demo.nes backups";
  ASSERT_EQ(::mkdir(backups.c_str(), 0777), 0);
  ASSERT_EQ(::chown(backups.c_str(), kNobody, kNobody), 0);
  plantLink(sharedRom, backups + "/.mirk-backup-order");
  plantLink(secret, shared + "/level.png");
  plantLink(secret, shared + "/cells.tsx");

  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"LevelSwapWithTheirBackupsFolder", {"level", "swap", sharedRom, "1", "2"},
       "mirk: " + sharedRom + ": cannot use the backup folder \"" + backups + "\": it belongs to another user"},
      {"RenderThroughTheirLink", {"render", romPath, "--level", "1", "--out", shared + "/level.png"},
       "mirk: " + shared + "/level.png: cannot write (it is another user's link in a shared folder)"},
      {"TiledMapWithTheirTilesetLink", {"export", romPath, "--level", "1", "--out", shared + "/one.tmx"},
       "mirk: " + shared + "/cells.tsx: cannot write (it is another user's link in a shared folder)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunMirk(c.args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_TRUE(ReadFileBytes(sharedRom) == rom);
    EXPECT_EQ(ReadFileBytes(secret), (Bytes{'r', 'o', 'o', 't'}));
  }
  EXPECT_EQ(FolderEntries(shared), (std::vector<std::string>{"cells.tsx", "demo.nes", "demo.nes backups", "level.png"}));
  EXPECT_EQ(FolderEntries(backups), std::vector<std::string>{".mirk-backup-order"});
}

// /dev/stdout in a pipeline names the pipe through a link of /proc that names no path.
TEST_F(MirkFailures, AnOutputThatIsAPipeIsCalledOne) {
  RunOptions options;
  options.timeoutSeconds = 60;
  const ProgramRun run = RunProgram(
      "bash", {"-o", "pipefail", "-c", "\"$0\" sheet \"$1\" --out /dev/stdout | cat", BuiltProgram("mirk"), romPath},
      options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mirk: /dev/stdout: cannot write (it is a pipe)\n");
}

}  // namespace
