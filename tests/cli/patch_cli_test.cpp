// mirk patch and the backups of mirk import and mirk demo, run as a user runs them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/rom_backup.h"
#include "demo/demo_rom.h"
#include "level/level_file.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "rom/rom_offsets.h"
#include "rom/rom_write.h"

namespace {

using Bytes = std::vector<unsigned char>;

class MirkPatch : public ::testing::Test {
 protected:
  void SetUp() override {
    original = MakeDemoRom();
    Write("demo.nes", original);
    // Three levels edited and saved as the editor saves them.
    auto levels = std::make_unique<LevelSet>();
    MakeDemoLevels(levels.get());
    for (int l : {0, 24, 49}) {
      for (int x = 0; x < kColumns; ++x) levels->Level(l).cells[2][x] = kDemoGold;
    }
    EncodedLevels encoded;
    ASSERT_TRUE(EncodeForSave(*levels, kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt, &encoded));
    edited = original;
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), edited.begin() + kOriginalOffsets.LevStrt);
    Write("edited.nes", edited);
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }
  void Write(const std::string& name, const Bytes& bytes) const { WriteFileBytes(Path(name), bytes.data(), bytes.size()); }

  ScratchFolder scratch;
  const std::string folder = scratch.path();
  Bytes original;
  Bytes edited;
};

TEST_F(MirkPatch, CreateThenApplyGivesTheEditedRomByteForByte) {
  for (const std::string patch : {"x.bps", "x.ips", "X.IPS"}) {
    const ProgramRun create = RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path(patch)});
    ASSERT_EQ(create.exitStatus, 0) << create.err;
    EXPECT_EQ(create.out + create.err, "");
    // Editing level 1 moves the stream of every later level, but nothing outside the region.
    EXPECT_LT(ReadFileBytes(Path(patch)).size(), std::size_t(kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt));

    const ProgramRun apply = RunMirk({"patch", "apply", Path("demo.nes"), Path(patch), Path("out.nes")});
    ASSERT_EQ(apply.exitStatus, 0) << apply.err;
    EXPECT_TRUE(ReadFileBytes(Path("out.nes")) == edited) << patch;
    EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == original) << "the ROM patched is not changed";
  }
  EXPECT_EQ(ReadFileBytes(Path("x.ips")).size(), ReadFileBytes(Path("X.IPS")).size());
}

TEST_F(MirkPatch, ABpsPatchForAnotherRomIsRefusedAndNothingIsWritten) {
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path("x.bps")}).exitStatus, 0);
  Bytes other = original;
  other[100] ^= 1;
  Write("other.nes", other);
  Write("out.nes", {'o', 'l', 'd'});
  const ProgramRun run = RunMirk({"patch", "apply", Path("other.nes"), Path("x.bps"), Path("out.nes")});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("mirk: " + Path("other.nes") + ": this patch is for another ROM", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(Path("out.nes")), (Bytes{'o', 'l', 'd'}));
}

TEST_F(MirkPatch, ADamagedOrForeignPatchIsRefusedNamingThePatch) {
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path("x.bps")}).exitStatus, 0);
  Bytes damaged = ReadFileBytes(Path("x.bps"));
  damaged[damaged.size() / 2] ^= 0x40;
  Write("damaged.bps", damaged);
  Write("garbage.bin", original);
  for (const char* patch : {"damaged.bps", "garbage.bin"}) {
    const ProgramRun run = RunMirk({"patch", "apply", Path("demo.nes"), Path(patch), Path("out.nes")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind("mirk: " + Path(patch) + ": ", 0), 0u) << run.err;
    EXPECT_FALSE(FileExists(Path("out.nes")));
  }
}

TEST_F(MirkPatch, FilesOver16MiBAreRefused) {
  const Bytes big(16 * 1024 * 1024 + 1, 0);
  Write("big.nes", big);
  const ProgramRun run = RunMirk({"patch", "create", Path("demo.nes"), Path("big.nes"), Path("x.ips")});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("up to 16 MiB"), std::string::npos) << run.err;
  EXPECT_FALSE(FileExists(Path("x.ips")));
}

TEST_F(MirkPatch, AFailedWriteLeavesNoPatch) {
  // A file size limit below the patch's size (and above the message's).
  const ProgramRun run = RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path("x.bps")}, FileSizeLimited(1000));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("mirk: " + Path("x.bps") + ": cannot write", 0), 0u) << run.err;
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", "edited.nes"}));
}

// A patch of more than 32 MiB names that limit only, not the 16 MiB of the files patched.
TEST_F(MirkPatch, APatchTooLargeNamesTheLimitOfPatches) {
  Write("huge.ips", {'P', 'A', 'T', 'C', 'H'});
  ASSERT_EQ(::truncate(Path("huge.ips").c_str(), 32 * 1024 * 1024 + 1), 0);
  const ProgramRun run = RunMirk({"patch", "apply", Path("demo.nes"), Path("huge.ips"), Path("out.nes")});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + Path("huge.ips") + ": larger than 33554432 bytes, the largest patch read\n");
  EXPECT_FALSE(FileExists(Path("out.nes")));
}

// Applied into the ROM itself, the result replaces the ROM after a backup, as mirk import writes.
TEST_F(MirkPatch, ApplyingIntoTheRomBacksItUpFirst) {
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("edited.nes"), Path("hack.bps")}).exitStatus, 0);
  ::symlink("demo.nes", Path("link.nes").c_str());
  const ProgramRun run = RunMirk({"patch", "apply", Path("demo.nes"), Path("hack.bps"), Path("link.nes")});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == edited);
  const std::vector<std::string> backups = BackupEntries(Path("demo.nes backups"));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes backups/" + backups[0])) == original);
}

// Applied into the ROM while mirk level copies a level in it: each holds the ROM's lock from its
// read to its write, so both changes are in the file (or one run says another program is
// writing); never is the copy lost to the patched ROM read before it.
TEST_F(MirkPatch, ApplyingIntoTheRomRacedWithALevelCopyLosesNeither) {
  Bytes recoloured = original;
  recoloured[kOriginalOffsets.Palette + 1] ^= 0x3F;  // a change outside the level data region
  Write("recoloured.nes", recoloured);
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("recoloured.nes"), Path("colour.ips")}).exitStatus, 0);
  const std::size_t levStrt = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
  const int32_t regionLength = kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt;
  auto before = std::make_unique<LevelSet>();
  before->Decode(&original[levStrt], regionLength);
  const auto busy = [](const ProgramRun& run) {
    return run.exitStatus == 1 && run.err.find("Another program is writing the ROM.") != std::string::npos;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    Write("demo.nes", original);
    auto apply = std::async(std::launch::async, [&] {
      return RunMirk({"patch", "apply", Path("demo.nes"), Path("colour.ips"), Path("demo.nes")});
    });
    auto copy = std::async(std::launch::async, [&] { return RunMirk({"level", "copy", Path("demo.nes"), "7", "12"}); });
    const ProgramRun applied = apply.get();
    const ProgramRun copied = copy.get();
    EXPECT_TRUE(applied.exitStatus == 0 || busy(applied)) << applied.err;
    EXPECT_TRUE(copied.exitStatus == 0 || busy(copied)) << copied.err;
    const Bytes now = ReadFileBytes(Path("demo.nes"));
    ASSERT_EQ(now.size(), original.size());
    if (applied.exitStatus == 0) {
      EXPECT_EQ(now[kOriginalOffsets.Palette + 1], recoloured[kOriginalOffsets.Palette + 1]) << "the patch is in the file";
    }
    if (copied.exitStatus == 0) {
      auto levels = std::make_unique<LevelSet>();
      levels->Decode(&now[levStrt], regionLength);
      EXPECT_EQ(std::memcmp(levels->Level(11).cells, before->Level(6).cells, sizeof before->Level(6).cells), 0)
          << "the copy is in the file";
    }
  }
}

// mirk run as "nobody", a user whom permissions bind.
ProgramRun RunMirkAsNobody(const std::vector<std::string>& arguments, RunOptions options = {}) {
  std::vector<std::string> command{"--reuid=65534", "--regid=65534", "--clear-groups", BuiltProgram("mirk")};
  command.insert(command.end(), arguments.begin(), arguments.end());
  options.timeoutSeconds = 60;
  return RunProgram("setpriv", command, options);
}

// The user's own ROM in a folder of someone else's: a ROM the user may not write is refused as
// mirk import refuses it, and a rewrite in place that fails part-way (a file-size limit, as a
// full disk) leaves the ROM as it was.
TEST_F(MirkPatch, ApplyingIntoTheRomLeavesItAsItWasWhereItCannotBeWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give the ROM to another user";
  Bytes grown = original;
  grown.resize(original.size() + 16384, 0x5A);
  Write("grown.nes", grown);
  ASSERT_EQ(RunMirk({"patch", "create", Path("demo.nes"), Path("grown.nes"), Path("grow.ips")}).exitStatus, 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chown(Path("demo.nes").c_str(), 65534, 65534), 0);
  const struct {
    const char* name;
    mode_t mode;
    std::vector<std::string> extra;
    const char* fault;
  } cases[] = {
      {"ReadOnly", 0444, {"--no-backup"}, ": cannot write (Permission denied); nothing was written\n"},
      {"NoBackupFolder", 0644, {}, ": cannot create the backup folder \""},
      {"FileSizeLimit", 0644, {"--no-backup"}, ": cannot write (File too large)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chmod(Path("demo.nes").c_str(), c.mode), 0);
    std::vector<std::string> args{"patch", "apply", Path("demo.nes"), Path("grow.ips"), Path("demo.nes")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProgramRun run = RunMirkAsNobody(args, FileSizeLimited(32768));
    if (run.exitStatus == 127 || run.exitStatus == -1) GTEST_SKIP() << "no user whom permissions bind: " << run.err;
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind("mirk: " + Path("demo.nes") + c.fault, 0), 0u) << run.err;
    EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == original);
  }
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"demo.nes", "edited.nes", "grow.ips", "grown.nes"}));
}

// mirk demo over an earlier file keeps a copy of it, unless it holds the demo ROM already.
TEST_F(MirkPatch, DemoOverAnEditedFileBacksItUpFirst) {
  ASSERT_EQ(RunMirk({"demo", Path("demo.nes")}).exitStatus, 0);
  EXPECT_FALSE(FileExists(Path("demo.nes backups")));
  Write("demo.nes", edited);
  const ProgramRun run = RunMirk({"demo", Path("demo.nes")});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == original);
  const std::vector<std::string> backups = BackupEntries(Path("demo.nes backups"));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes backups/" + backups[0])) == edited);
}

// mirk import takes a backup of the ROM before writing into it.
class MirkImportBackup : public MirkPatch {
 protected:
  void SetUp() override {
    MirkPatch::SetUp();
    Bytes file(kLevelFileSize, 0);
    file[0] = 1;
    WriteFileBytes(Path("one.mirk"), file.data(), file.size());
  }
  ProgramRun Import(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"import", Path("demo.nes"), "--level", "1", Path("one.mirk")};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunMirk(args);
  }
};

TEST_F(MirkImportBackup, CopiesTheRomAsItWasBesideIt) {
  const ProgramRun run = Import();
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::vector<std::string> backups = BackupEntries(Path("demo.nes backups"));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].rfind("demo ", 0), 0u) << backups[0];
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes backups/" + backups[0])) == original);
  EXPECT_FALSE(ReadFileBytes(Path("demo.nes")) == original) << "the import was saved";
}

// ROMs whose names leave no room for " backups" or the time (228 to 255 bytes) are backed up
// under shortened names.
TEST_F(MirkImportBackup, RomsOfTheLongestNamesAreBackedUp) {
  for (const std::size_t length : {std::size_t{228}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'r') + ".nes";
    Write(name, original);
    const ProgramRun run = RunMirk({"import", Path(name), "--level", "1", Path("one.mirk")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(ReadFileBytes(Path(name)) == original) << "the import was saved";
    const std::string backups = BackupFolderOf(Path(name));
    const std::vector<std::string> kept = BackupEntries(backups);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadFileBytes(backups + "/" + kept[0]) == original);
  }
}

TEST_F(MirkImportBackup, NoBackupWritesWithoutOne) {
  const ProgramRun run = Import({"--no-backup"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_FALSE(FileExists(Path("demo.nes backups")));
  EXPECT_FALSE(ReadFileBytes(Path("demo.nes")) == original);
}

TEST_F(MirkImportBackup, NoBackupFolderNoWrite) {
  Write("demo.nes backups", {'x'});
  const ProgramRun run = Import();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "mirk: " + Path("demo.nes") + ": cannot create the backup folder \"" +
                         Path("demo.nes backups") +
                         "\": a file of that name is in the way; nothing was written (--no-backup writes "
                         "without one)\n");
  EXPECT_TRUE(ReadFileBytes(Path("demo.nes")) == original);
}

}  // namespace
