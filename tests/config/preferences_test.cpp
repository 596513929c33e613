// The preferences file MirkToller.cfg, read and written without a display.
#include <gtest/gtest.h>
#include <wx/filename.h>

#include "config_support.h"
#include "editor/preferences.h"

namespace {

// These tests check which lines the preferences file gains, keeps or loses as settings change.
// Setters mark the object dirty only when a value really changes, Save writes only if something
// changed, and Load leaves the object unmarked. Reading back always uses a new Preferences object,
// so the values must have come from the file. The file's exact text is compared in most tests,
// which makes key order and untouched foreign lines part of the rules.
wxString PrefsPath() { return wxFileName(ConfigTest::Folder(), "MirkToller.cfg").GetFullPath(); }

using PreferencesTest = ConfigTest;

TEST_F(PreferencesTest, AChangedPreferenceWritesEveryKeyInItsFormat) {
  Preferences prefs;
  prefs.SetOffsetDlgAtStart(1);
  prefs.SetEmulatorPath("/usr/games/emu");
  prefs.SetKeepBackups(0);
  prefs.SetReuseEmulator(0);
  prefs.Save(PrefsPath());
  // The test level flag was never set, yet its default 1 is written with the rest.
  EXPECT_EQ(ReadText(PrefsPath()),
            "0_SaveTstLvlNumb=1\n0_OffsetDlg=1\n0_Emu=/usr/games/emu\n0_KeepBackups=0\n0_ReuseEmu=0\n");

  Preferences read;
  read.Load(PrefsPath());
  EXPECT_EQ(read.saveTestLevelNumber, 1);
  EXPECT_EQ(read.offsetDlgAtStart, 1);
  EXPECT_EQ(read.emulatorPath, "/usr/games/emu");
  EXPECT_EQ(read.keepBackups, 0);
  EXPECT_EQ(read.reuseEmulator, 0);
  EXPECT_EQ(read.dirty, 0);
}

TEST_F(PreferencesTest, NothingChangedWritesNoFileAndNoEmulatorKeepsTheLineThere) {
  Preferences prefs;
  prefs.Save(PrefsPath());
  EXPECT_FALSE(wxFileName::FileExists(PrefsPath()));

  WriteText(PrefsPath(), "0_Emu=/opt/emu\nforeign=kept\n");
  // One change is enough for the other flags to be written too. The emulator path is unset in this
  // object, so the line already in the file stays, and the new keys follow the old lines.
  prefs.SetSaveTestLevelNumber(0);
  prefs.Save(PrefsPath());
  EXPECT_EQ(ReadText(PrefsPath()),
            "0_Emu=/opt/emu\nforeign=kept\n0_SaveTstLvlNumb=0\n0_OffsetDlg=0\n0_KeepBackups=1\n0_ReuseEmu=1\n");
}

// Loading the ROM that is first in Recent Files again, or choosing what is chosen already, is no
// change: the file is not written again.
TEST_F(PreferencesTest, ChoicesMadeAgainWriteNothing) {
  // None of the usual flag keys are present, so a needless save would add them and change the
  // text.
  const std::string text = "0_Recent1=/roms/a.nes\n0_Recent2=/roms/b.nes\nforeign=kept\n";
  WriteText(PrefsPath(), text);
  Preferences prefs;
  prefs.Load(PrefsPath());
  prefs.AddRecentFile("/roms/a.nes");
  prefs.SetSaveTestLevelNumber(prefs.saveTestLevelNumber);
  prefs.SetOffsetDlgAtStart(prefs.offsetDlgAtStart);
  prefs.SetEmulatorPath(prefs.emulatorPath);
  prefs.SetKeepBackups(prefs.keepBackups);
  prefs.SetReuseEmulator(prefs.reuseEmulator);
  prefs.SetZoom(prefs.zoom);
  prefs.SetShowGrid(prefs.showGrid);
  prefs.SetShowHiddenTiles(prefs.showHiddenTiles);
  EXPECT_EQ(prefs.dirty, 0);
  prefs.Save(PrefsPath());
  EXPECT_EQ(ReadText(PrefsPath()), text);

  // b.nes was second in the list and moves to the front.
  prefs.AddRecentFile("/roms/b.nes");  // a change of order is one
  EXPECT_EQ(prefs.dirty, 1);
}

TEST_F(PreferencesTest, FlagsAreReadFromTheirLeadingNumber) {
  struct Case { const char* text; int32_t saveTestLevelNumber, offsetDlgAtStart, keepBackups, reuseEmulator; };
  // Text without a leading number gives the default, so "yes" reads as 1 and "off" as 1 for the
  // backups, while "1junk" gives 1. The number -3 is kept as it is, 99999999999 is held at the
  // largest 32-bit value, and "0x1" stops at the x and gives 0. The last case has none of the keys
  // and shows all four defaults.
  const Case cases[] = {
      {"0_SaveTstLvlNumb=0\n0_OffsetDlg=1\n0_KeepBackups=0\n0_ReuseEmu=0\n", 0, 1, 0, 0},
      {"0_SaveTstLvlNumb=yes\n0_OffsetDlg=1junk\n0_KeepBackups=off\n0_ReuseEmu=no\n", 1, 1, 1, 1},
      {"0_SaveTstLvlNumb=-3\n0_OffsetDlg=99999999999\n0_KeepBackups=0x1\n0_ReuseEmu=0x1\n", -3, 2147483647, 0, 0},
      {"other=3\n", 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    WriteText(PrefsPath(), c.text);
    // A new object for each case keeps values of the previous one from standing in for a default.
    Preferences prefs;
    prefs.Load(PrefsPath());
    EXPECT_EQ(prefs.saveTestLevelNumber, c.saveTestLevelNumber) << c.text;
    EXPECT_EQ(prefs.offsetDlgAtStart, c.offsetDlgAtStart) << c.text;
    EXPECT_EQ(prefs.keepBackups, c.keepBackups) << c.text;
    EXPECT_EQ(prefs.reuseEmulator, c.reuseEmulator) << c.text;
  }
}

// The latest first, each once, eight at most; a shorter list leaves no stale keys behind.
TEST_F(PreferencesTest, RecentFilesAreKeptLatestFirstUpToEight) {
  Preferences prefs;
  // Ten additions leave 10 down to 3, as the limit drops 1 and 2.
  for (int n = 1; n <= 10; ++n) prefs.AddRecentFile(wxString::Format("/roms/%d.nes", n));
  // 5 is already listed, so it moves to the front without pushing out 3.
  prefs.AddRecentFile("/roms/5.nes");
  const std::vector<wxString> expected = {"/roms/5.nes", "/roms/10.nes", "/roms/9.nes", "/roms/8.nes",
                                          "/roms/7.nes", "/roms/6.nes",  "/roms/4.nes", "/roms/3.nes"};
  EXPECT_EQ(prefs.recentFiles, expected);
  prefs.Save(PrefsPath());
  EXPECT_NE(ReadText(PrefsPath()).find("0_Recent1=/roms/5.nes\n0_Recent2=/roms/10.nes\n"), std::string::npos);

  Preferences read;
  read.Load(PrefsPath());
  EXPECT_EQ(read.recentFiles, expected);
  read.RemoveRecentFile("/roms/10.nes");
  EXPECT_EQ(read.dirty, 1);
  read.Save(PrefsPath());
  // Seven files remain, so the key of the eighth must be removed from the file, not just left
  // unwritten.
  EXPECT_EQ(ReadText(PrefsPath()).find("0_Recent8"), std::string::npos);
  Preferences again;
  again.Load(PrefsPath());
  EXPECT_EQ(again.recentFiles.size(), 7u);
  // 9 has moved up into the place of the removed 10.
  EXPECT_EQ(again.recentFiles[1], "/roms/9.nes");
}

}  // namespace

namespace {

// The View menu's choices are written only while they differ from their defaults, so that a file
// of an editor that never zoomed stays as it was.
TEST_F(PreferencesTest, ViewChoicesAreKeptOnlyWhileNotTheDefault) {
  Preferences prefs;
  prefs.SetZoom(3);
  prefs.SetShowGrid(1);
  prefs.SetShowHiddenTiles(1);
  prefs.Save(PrefsPath());
  // No emulator was chosen, so there is no 0_Emu line either.
  EXPECT_EQ(ReadText(PrefsPath()), "0_SaveTstLvlNumb=1\n0_OffsetDlg=0\n0_KeepBackups=1\n0_ReuseEmu=1\n"
                                   "0_Zoom=3\n0_Grid=1\n0_HiddenTiles=1\n");
  Preferences read;
  read.Load(PrefsPath());
  EXPECT_EQ(read.zoom, 3);
  EXPECT_EQ(read.showGrid, 1);
  EXPECT_EQ(read.showHiddenTiles, 1);

  // Going back to the defaults is still a change, so the save happens and takes the three view
  // lines out of the file.
  read.SetZoom(1);
  read.SetShowGrid(0);
  read.SetShowHiddenTiles(0);
  read.Save(PrefsPath());
  EXPECT_EQ(ReadText(PrefsPath()), "0_SaveTstLvlNumb=1\n0_OffsetDlg=0\n0_KeepBackups=1\n0_ReuseEmu=1\n");
}

}  // namespace
