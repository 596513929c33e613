// Backups of the ROM before the editor's first write into it, and Options > Keep Backups.
#include <algorithm>
#include <functional>

#include <wx/dir.h>
#include <wx/menu.h>

#include "editor/file_system_path.h"
#include "gui_support.h"
#include "core/rom_backup.h"
#include "saving_support.h"

namespace {

class BackupsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    rom = LoadGeneratedRom(7, "my hack.nes");
    // An earlier test run left level 5 as the start level, so writing 1 changes the file.
    original = ReadFileBytes(rom);
    original.at(static_cast<std::size_t>(App().Document().Offsets().TstLvlNum)) = 5;
    WriteFileBytes(rom, original);
    App().Document().AcceptDiskState();  // the file as loaded, not a change by another program
  }

  wxString BackupFolder() const { return wxString::FromUTF8(BackupFolderOf(FileSystemPath(rom))); }

  // The backups in the ROM's backup folder, oldest first; none when there is no folder.
  std::vector<wxString> Backups() const {
    std::vector<wxString> names;
    if (!wxFileName::DirExists(BackupFolder())) return names;
    wxDir dir(BackupFolder());
    wxString name;
    for (bool found = dir.GetFirst(&name); found; found = dir.GetNext(&name)) {
      if (name == kBackupOrderFile) continue;
      names.push_back(wxFileName(BackupFolder(), name).GetFullPath());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  wxString rom;
  Bytes original;
};

// A way the editor comes to write into the ROM for the first time in a run.
struct FirstWrite {
  const char* name;
  std::function<void()> write;
};

class FirstWriteTest : public BackupsTest, public testing::WithParamInterface<FirstWrite> {};

TEST_P(FirstWriteTest, MakesOneBackupOfTheRomAsItWasAndLaterWritesNone) {
  GetParam().write();
  ASSERT_NE(ReadFileBytes(rom), original) << "the first write changed nothing";
  std::vector<wxString> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFileBytes(backups[0]), original);

  for (int save = 0; save < 2; ++save) {
    const Bytes before = ReadFileBytes(rom);
    ChangeCell(3, 9, 2);
    SendCommand(kIdSave);
    EXPECT_FALSE(App().Document().IsModified());
    EXPECT_NE(ReadFileBytes(rom), before);
  }
  EXPECT_EQ(Backups(), backups);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, FirstWriteTest,
    testing::Values(
        FirstWrite{"SaveOfChangedLevels",
                   [] {
                     ChangeCell(0, 4, 4);
                     SendCommand(kIdSave);
                   }},
        FirstWrite{"SaveOfTheStartLevelOnly",
                   [] {
                     App().Document().SetLastTestLevel(0);  // as after a start with an emulator configured
                     SendCommand(kIdSave);
                   }},
        FirstWrite{"YesToTheSaveQuestion",
                   [] {
                     ChangeCell(0, 4, 4);
                     ShownMessage question;
                     wxTEST_DIALOG(EXPECT_EQ(App().AskSaveChanges(), 0),
                                   ExpectMessageBox(wxID_YES, &question));
                   }},
        FirstWrite{"TestOnLevelSeven",
                   [] {
                     App().Prefs().emulatorPath = "/bin/true";
                     Frame().SetLevel(6, false);
                     SendCommand(kIdTest);
                   }}),
    [](const testing::TestParamInfo<FirstWrite>& p) { return std::string(p.param.name); });

TEST_F(BackupsTest, KeepBackupsOffMakesNoneAndIsStored) {
  EXPECT_TRUE(Checked(kIdKeepBackups));
  Toggle(kIdKeepBackups);
  EXPECT_EQ(App().Prefs().keepBackups, 0);
  ChangeCell(0, 1, 1);
  SendCommand(kIdSave);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_FALSE(wxFileName::Exists(BackupFolder()));

  // Turned on again, the next write is the first one with a backup: of the ROM as last saved.
  Toggle(kIdKeepBackups);
  const Bytes saved = ReadFileBytes(rom);
  ChangeCell(0, 2, 1);
  SendCommand(kIdSave);
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(ReadFileBytes(Backups()[0]), saved);

  Toggle(kIdKeepBackups);
  ASSERT_TRUE(CloseEditor());
  EXPECT_NE(ReadPrefs().find("0_KeepBackups=0"), std::string::npos) << ReadPrefs();
  RestartEditor();
  EXPECT_EQ(App().Prefs().keepBackups, 0);
  EXPECT_FALSE(Checked(kIdKeepBackups));
}

// Another program changed the ROM after this run's first save; "Save over it? Yes" backs the
// file up again, with that program's change, and a later save of the editor's own makes none.
TEST_F(BackupsTest, SavingOverAnotherProgramsChangeBacksItUpFirst) {
  ChangeCell(0, 4, 4);
  SendCommand(kIdSave);
  ASSERT_EQ(Backups().size(), 1u);

  Bytes changed = ReadFileBytes(rom);
  changed.at(static_cast<std::size_t>(App().Document().Offsets().Palette)) ^= 0x3F;  // another program's edit
  WriteFileBytes(rom, changed);
  ChangeCell(0, 5, 4);
  ShownMessage question;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_YES, &question));
  EXPECT_EQ(question.caption, "ROM Changed");
  EXPECT_FALSE(App().Document().IsModified());
  const std::vector<wxString> backups = Backups();
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(ReadFileBytes(backups[1]), changed);

  ChangeCell(0, 6, 4);
  SendCommand(kIdSave);
  EXPECT_EQ(Backups(), backups);
}

// Levels too large for their region with the start level byte due: the save writes nothing, not
// even that byte, and makes no backup.
TEST_F(BackupsTest, ASaveRefusedAsTooLargeWritesNothingAndMakesNoBackup) {
  const RomOffsets offsets = WriteSmallRegionRom(rom, 413);  // 3304 bits; the levels need 3295
  ASSERT_EQ(App().OpenRomWithOffsets(rom, offsets), 0);
  App().Document().SetLastTestLevel(0);
  Paint(5, 10, 5, 1);
  Paint(6, 10, 5, 1);  // 3313 bits
  const Bytes before = ReadFileBytes(rom);
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.message,
            "Maps cannot be compressed to a small enough size.\nMaps compress to 3313 bits.\n"
            "Maximum is 3304 bits.");
  EXPECT_EQ(ReadFileBytes(rom), before);
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(App().Document().LastTestLevel(), 0);
  EXPECT_TRUE(App().Document().IsModified());
}

// A first write that finds a regular file where the backup folder belongs.
struct BlockedWrite {
  const char* name;
  bool changedLevels;  // else only the start level byte is due
};

class BlockedBackupTest : public BackupsTest, public testing::WithParamInterface<BlockedWrite> {};

TEST_P(BlockedBackupTest, RefusesTheWriteAndLeavesTheRomAsItWas) {
  WriteFileBytes(BackupFolder(), {'x'});
  if (GetParam().changedLevels) {
    ChangeCell(2, 6, 6);
  } else {
    App().Document().SetLastTestLevel(0);
  }

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdSave), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Save");
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
  EXPECT_NE(shown.message.find(BackupFolder()), wxString::npos) << shown.message;
  EXPECT_NE(shown.message.find("in the way"), wxString::npos) << shown.message;
  EXPECT_EQ(ReadFileBytes(rom), original);
  EXPECT_EQ(App().Document().IsModified(), GetParam().changedLevels);
  EXPECT_EQ(App().Document().LastTestLevel(), GetParam().changedLevels ? 1 : 0);  // as it was

  // Out of the way, the next save makes the backup the refused one could not.
  ASSERT_TRUE(wxRemoveFile(BackupFolder()));
  SendCommand(kIdSave);
  ASSERT_EQ(Backups().size(), 1u);
  EXPECT_EQ(ReadFileBytes(Backups()[0]), original);
  EXPECT_NE(ReadFileBytes(rom), original);
}

INSTANTIATE_TEST_SUITE_P(Writes, BlockedBackupTest,
                         testing::Values(BlockedWrite{"ChangedLevels", true},
                                         BlockedWrite{"StartLevelOnly", false}),
                         [](const testing::TestParamInfo<BlockedWrite>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
