#include "rom/rom_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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
  expected.push_back("notes.txt");
  expected.push_back("other 2026-01-01T00-00-00.000000Z.nes");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(backups.string()), expected);
  EXPECT_EQ(ReadFileBytes((backups / made.back()).string()), contents);
}

TEST_F(RomBackup, AFileInTheWayOfTheFolderRefusesTheBackup) {
  WriteFileText((folder / "demo.nes backups").string(), "f");
  std::string path, error, warning;
  EXPECT_FALSE(BackupRom(rom, &path, &error, &warning));
  EXPECT_NE(error.find("a file of that name is in the way"), std::string::npos) << error;
  EXPECT_NE(error.find("demo.nes backups"), std::string::npos) << error;
}

TEST_F(RomBackup, AMissingRomIsNotBackedUp) {
  std::string path, error, warning;
  EXPECT_FALSE(BackupRom((folder / "missing.nes").string(), &path, &error, &warning));
  EXPECT_NE(error.find("cannot back up the ROM: cannot open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder / "missing.nes backups"));
}

}  // namespace
