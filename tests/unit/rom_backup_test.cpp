#include "core/rom_backup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/file_io.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class RomBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    rom = (folder / "demo.nes").string();
    WriteFileBytes(rom, contents);
  }

  std::string Backup() {
    std::string path, error, warning;
    EXPECT_TRUE(BackupRom(rom, &path, &error, &warning)) << error;
    EXPECT_EQ(warning, "");
    return path;
  }

  ScratchFolder scratch;
  const fs::path folder = scratch.path();
  std::string rom;
  Bytes contents{'N', 'E', 'S', 0x1A, 0, 1, 2};
};

TEST_F(RomBackup, CopiesTheRomIntoAFolderBesideItNamedAfterIt) {
  const std::string path = Backup();
  EXPECT_EQ(BackupFolderOf(rom), (folder / "demo.nes backups").string());
  EXPECT_EQ(fs::path(path).parent_path(), folder / "demo.nes backups");
  const std::string name = fs::path(path).filename().string();
  // "demo 2026-12-15T06-42-03.123456Z.nes"
  EXPECT_EQ(name.size(), 36u) << name;
  EXPECT_EQ(name.substr(0, 5), "demo ");
  EXPECT_EQ(name.substr(name.size() - 5), "Z.nes");
  EXPECT_EQ(ReadFileBytes(path), contents);
  EXPECT_EQ(BackupFolderOf("plain"), "plain backups");
}

TEST_F(RomBackup, KeepsTheLatestTenAndLeavesOtherFilesAlone) {
  const fs::path backups = folder / "demo.nes backups";
  fs::create_directories(backups);
  WriteFileText((backups / "notes.txt").string(), "x");
  WriteFileText((backups / "other 2026-01-01T00-00-00.000000Z.nes").string(), "y");  // another ROM's backup
  std::vector<std::string> made;
  for (int i = 0; i < 11; ++i) {
    contents.push_back(static_cast<uint8_t>(i));
    WriteFileBytes(rom, contents);
    made.push_back(fs::path(Backup()).filename().string());
  }
  std::vector<std::string> expected(made.begin() + 1, made.end());  // the eleventh removed the first
  expected.push_back(kBackupOrderFile);
  expected.push_back("notes.txt");
  expected.push_back("other 2026-01-01T00-00-00.000000Z.nes");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(backups.string()), expected);
  EXPECT_EQ(ReadFileBytes((backups / made.back()).string()), contents);

  // One deleted by hand no longer counts among the ten: the next backup removes none.
  fs::remove(backups / made[5]);
  contents.push_back(11);
  WriteFileBytes(rom, contents);
  made.push_back(fs::path(Backup()).filename().string());
  EXPECT_TRUE(fs::exists(backups / made[1]));
  EXPECT_EQ(FolderEntries(backups.string()).size(), expected.size());
}

TEST_F(RomBackup, AFileUnchangedSinceItsLatestBackupIsNotCopiedAgain) {
  const std::string first = Backup();
  EXPECT_EQ(Backup(), first);
  contents.push_back(1);
  WriteFileBytes(rom, contents);
  const std::string second = Backup();
  EXPECT_NE(second, first);
  EXPECT_EQ(Backup(), second);
  EXPECT_EQ(FolderEntries((folder / "demo.nes backups").string()).size(), 3u);  // two and the record
}

// Backups named by a clock that was ahead (or copied in from elsewhere) count as made before
// the ones this program made and recorded, whatever their names say: a backup made now never
// pushes out one made just before it.
TEST_F(RomBackup, PruningGoesByTheOrderTheBackupsWereMadeNotByTheirNames) {
  const fs::path backups = folder / "demo.nes backups";
  fs::create_directories(backups);
  std::vector<std::string> future;
  for (int i = 0; i < 10; ++i) {
    future.push_back("demo 2031-01-01T00-00-0" + std::to_string(i) + ".000000Z.nes");
    WriteFileText((backups / future.back()).string(), "future " + std::to_string(i));
  }
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    contents.push_back(static_cast<uint8_t>(i));
    WriteFileBytes(rom, contents);
    made.push_back(fs::path(Backup()).filename().string());
  }
  std::vector<std::string> expected(future.begin() + 3, future.end());
  expected.insert(expected.end(), made.begin(), made.end());
  expected.push_back(kBackupOrderFile);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(backups.string()), expected);

  // Made with the clock set back: still the newest, and the recorded ones keep their order.
  for (int i = 0; i < 9; ++i) {
    contents.push_back(static_cast<uint8_t>(10 + i));
    WriteFileBytes(rom, contents);
    made.push_back(fs::path(Backup()).filename().string());
  }
  EXPECT_EQ(FolderEntries(backups.string()).size(), 11u);
  for (std::size_t i = 2; i < made.size(); ++i) EXPECT_TRUE(fs::exists(backups / made[i])) << made[i];
  EXPECT_FALSE(fs::exists(backups / made[1]));

  // One copied in once the order is recorded still counts as older than every recorded one.
  const std::string copiedIn = "demo 2040-01-01T00-00-00.000000Z.nes";
  WriteFileText((backups / copiedIn).string(), "copied in");
  contents.push_back(20);
  WriteFileBytes(rom, contents);
  made.push_back(fs::path(Backup()).filename().string());
  EXPECT_FALSE(fs::exists(backups / copiedIn));
  EXPECT_FALSE(fs::exists(backups / made[2]));
  for (std::size_t i = 3; i < made.size(); ++i) EXPECT_TRUE(fs::exists(backups / made[i])) << made[i];
}

// Names of up to 255 bytes can be opened, so their files can be backed up: the folder's name and
// the backups' names are shortened to fit, and two long names alike in their first bytes keep
// apart.
TEST_F(RomBackup, LongNamesAreShortenedToFit) {
  for (const std::size_t length : {std::size_t{227}, std::size_t{228}, std::size_t{248}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    for (const char last : {'a', 'b'}) {
      const std::string name = std::string(length - 7, 'r') + "\xC3\xA9" + last + ".nes";
      ASSERT_EQ(name.size(), length);
      rom = (folder / name).string();
      WriteFileBytes(rom, contents);
      const std::string first = Backup();
      contents.push_back(static_cast<uint8_t>(last));
      WriteFileBytes(rom, contents);
      const std::string second = Backup();
      ASSERT_NE(first, second);
      const fs::path backups = BackupFolderOf(rom);
      EXPECT_LE(backups.filename().string().size(), 255u);
      EXPECT_EQ(fs::path(second).parent_path(), backups);
      EXPECT_EQ(ReadFileBytes(second), contents);
      EXPECT_EQ(FolderEntries(backups.string()).size(), 3u);
      EXPECT_EQ(fs::path(second).extension(), ".nes");
    }
  }
}

// Two programs backing up the same ROM at once, each pruning: neither may report a backup the
// other removed as one it could not remove.
TEST_F(RomBackup, ABackupRemovedByAnotherProgramAtTheSameTimeIsNoFault) {
  constexpr int kPrograms = 4;
  std::vector<pid_t> children;
  for (int program = 0; program < kPrograms; ++program) {
    const pid_t child = ::fork();
    if (child == 0) {
      int faults = 0;
      for (int i = 0; i < 25; ++i) {
        Bytes own = contents;
        own.push_back(static_cast<uint8_t>(program));
        own.push_back(static_cast<uint8_t>(i));
        const std::string copy = (folder / ("rom" + std::to_string(program))).string();
        WriteFileBytes(copy, own);
        fs::rename(copy, rom);
        std::string path, error, warning;
        if (!BackupRom(rom, &path, &error, &warning) || !warning.empty()) ++faults;
      }
      _exit(faults == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

TEST_F(RomBackup, AFileInTheWayOfTheFolderRefusesTheBackup) {
  WriteFileText((folder / "demo.nes backups").string(), "f");
  std::string path, error, warning;
  EXPECT_FALSE(BackupRom(rom, &path, &error, &warning));
  EXPECT_NE(error.find("a file of that name is in the way"), std::string::npos) << error;
  EXPECT_NE(error.find("demo.nes backups"), std::string::npos) << error;
}

TEST_F(RomBackup, AFailedBackupLeavesNoFolderBehind) {
  // A file-size limit of 0 lets the folder be made, but not the backup in it.
  const pid_t child = ::fork();
  if (child == 0) {
    IgnoreFileSizeSignal();
    const rlimit none{0, 0};
    std::string path, error, warning;
    _exit(::setrlimit(RLIMIT_FSIZE, &none) == 0 && !BackupRom(rom, &path, &error, &warning) &&
                  error.find("File too large") != std::string::npos
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(FolderEntries(folder.string()), std::vector<std::string>{"demo.nes"});
}

mode_t Mode(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// No one may read a backup, or list a backups folder made for it, who may not read the ROM.
TEST_F(RomBackup, KeepsTheRomsPermissionBitsAtMost) {
  const fs::path backups = folder / "demo.nes backups";
  const struct {
    mode_t rom, backup, folder;
  } cases[] = {{0600, 0600, 0700}, {0640, 0640, 0750}, {0644, 0644, 0755}, {0755, 0644, 0755}, {0400, 0400, 0700}};
  const mode_t mask = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rom);
    fs::remove_all(backups);
    ASSERT_EQ(::chmod(rom.c_str(), c.rom), 0);
    const std::string path = Backup();
    EXPECT_EQ(Mode(path), c.backup);
    EXPECT_EQ(Mode(backups / kBackupOrderFile), c.backup);
    EXPECT_EQ(Mode(backups), c.folder);
  }
  ::umask(mask);
}

// A link planted in the backups folder is replaced itself, never written through.
TEST_F(RomBackup, ALinkInTheFolderIsNotWrittenThrough) {
  const fs::path backups = folder / "demo.nes backups", victim = folder / "victim.txt";
  fs::create_directory(backups);
  WriteFileText(victim.string(), "keep");
  fs::create_symlink(victim, backups / kBackupOrderFile);

  const std::string path = Backup();

  EXPECT_EQ(ReadFileBytes(victim.string()), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(fs::is_symlink(backups / kBackupOrderFile));
  const std::string name = fs::path(path).filename().string() + "\n";
  EXPECT_EQ(ReadFileBytes((backups / kBackupOrderFile).string()), Bytes(name.begin(), name.end()));
}

// A backups folder that another user could reach into is refused, naming it, and nothing is
// made in it: one of another user, one that everyone may write, or another user's link to a
// folder in a sticky folder that everyone may write.
TEST_F(RomBackup, AFolderAnotherUserCouldReachIntoIsRefused) {
  constexpr uid_t kNobody = 65534;
  const fs::path backups = folder / "demo.nes backups", ours = folder / "ours";
  const struct {
    const char* name;
    bool asRootOnly;
    std::function<void()> plant;
    const char* reason;
  } cases[] = {
      {"EveryoneMayWrite", false, [&] { fs::create_directory(backups); fs::permissions(backups, fs::perms::all); },
       "everyone may write into it"},
      {"AnotherUsers", true,
       [&] {
         fs::create_directory(backups);
         ASSERT_EQ(::chown(backups.c_str(), kNobody, kNobody), 0);
       },
       "it belongs to another user"},
      {"AnotherUsersLinkInAStickyFolder", true,
       [&] {
         fs::create_directory(ours);
         fs::create_symlink(ours, backups);
         ASSERT_EQ(::lchown(backups.c_str(), kNobody, kNobody), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
       },
       "it is another user's link in a shared folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asRootOnly && ::geteuid() != 0) continue;
    fs::remove_all(backups);
    fs::remove_all(ours);
    c.plant();
    std::string path, error, warning;
    EXPECT_FALSE(BackupRom(rom, &path, &error, &warning));
    EXPECT_EQ(error, "cannot use the backup folder \"" + backups.string() + "\": " + c.reason);
    EXPECT_TRUE(FolderEntries(backups.string()).empty());
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  }
}

TEST_F(RomBackup, AMissingRomIsNotBackedUp) {
  std::string path, error, warning;
  EXPECT_FALSE(BackupRom((folder / "missing.nes").string(), &path, &error, &warning));
  EXPECT_NE(error.find("cannot back up the ROM: cannot open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder / "missing.nes backups"));
}

}  // namespace
