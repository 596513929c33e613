// The preferences file MirkToller.cfg and where the configuration files lie.

#include <unistd.h>

#include <wx/filename.h>
#include <wx/menu.h>

#include "editor/config_file.h"
#include "editor/main_frame.h"
#include "gui_support.h"

namespace {

using PrefsTest = EditorTest;

// With no preferences file yet, saveTestLevelNumber starts at 1, offsetDlgAtStart at 0 and
// LastTestLevel at 1. The close at the end follows no toggle, so it must not create the file.
TEST_F(PrefsTest, FirstRunUsesTheDefaultsAndAPlainCloseWritesNoFile) {
  EXPECT_TRUE(Checked(kIdSaveTestLevelNumber));
  EXPECT_FALSE(Checked(kIdOffsetDlgAtStart));
  EXPECT_EQ(App().Prefs().saveTestLevelNumber, 1);
  EXPECT_EQ(App().Prefs().offsetDlgAtStart, 0);
  EXPECT_TRUE(App().Prefs().emulatorPath.empty());
  EXPECT_EQ(App().Document().LastTestLevel(), 1);
  EXPECT_EQ(App().ConfigFilePath("MirkToller.cfg"), PrefsPath());
  CloseEditor();
  EXPECT_FALSE(wxFileName::FileExists(PrefsPath()));
}

// A value counts as far as its leading digits go: `1junk` gives 1. Where no digit leads, as in
// `yes`, an empty value or `x1`, the default stays: 1 for saveTestLevelNumber, 0 for
// offsetDlgAtStart. Numbers are not reduced to 0 or 1, so 7 is kept as 7.
TEST_F(PrefsTest, FlagsAreReadFromTheirLeadingNumber) {
  struct Case { const char* text; int32_t saveTestLevelNumber, offsetDlgAtStart; };
  const Case cases[] = {
      {"0_SaveTstLvlNumb=0\n0_OffsetDlg=1\n", 0, 1},
      {"0_SaveTstLvlNumb=yes\n0_OffsetDlg=1junk\n", 1, 1},  // a word keeps the default
      {"0_SaveTstLvlNumb=\n0_OffsetDlg=x1\n", 1, 0},
      {"0_OffsetDlg=7\n", 1, 7},
      {"other=3\n", 1, 0},
  };
  for (const Case& c : cases) {
    // The file has to be in place before the restart, since the values are compared as the
    // restarted editor holds them.
    WritePrefs(c.text);
    RestartEditor();
    EXPECT_EQ(App().Prefs().saveTestLevelNumber, c.saveTestLevelNumber) << c.text;
    EXPECT_EQ(App().Prefs().offsetDlgAtStart, c.offsetDlgAtStart) << c.text;
    // The menu marks follow "not zero" rather than "equals 1", so a stored 7 shows as checked.
    EXPECT_EQ(Checked(kIdSaveTestLevelNumber), c.saveTestLevelNumber != 0) << c.text;
    EXPECT_EQ(Checked(kIdOffsetDlgAtStart), c.offsetDlgAtStart != 0) << c.text;
    EXPECT_EQ(App().Prefs().dirty, 0);
  }
}

TEST_F(PrefsTest, AnEmulatorInTheFileMakesTheFirstSaveWriteTheStartLevel) {
  WritePrefs("0_Emu=/opt/emu $HOME/nes\n");
  RestartEditor();
  EXPECT_EQ(App().Prefs().emulatorPath, "/opt/emu $HOME/nes");  // taken literally
  // Without an emulator in the file this number starts at 1, as the first-run test shows; with one
  // it starts at 0.
  EXPECT_EQ(App().Document().LastTestLevel(), 0);
}

TEST_F(PrefsTest, TogglingAndClosingWritesBothFlagsAndKeepsOtherLines) {
  WritePrefs("0_Emu=/opt/emu\nforeign=kept\n");
  RestartEditor();
  // Only the value in memory is cleared. The close then has no path to write, and must neither
  // drop nor blank the line already in the file.
  App().Prefs().emulatorPath.clear();  // as if no emulator were known: the existing line stays
  Toggle(kIdSaveTestLevelNumber);
  Toggle(kIdOffsetDlgAtStart);
  EXPECT_EQ(App().Prefs().saveTestLevelNumber, 0);
  EXPECT_EQ(App().Prefs().offsetDlgAtStart, 1);
  EXPECT_EQ(App().Prefs().dirty, 1);
  CloseEditor();
  const std::string text = ReadPrefs();
  EXPECT_NE(text.find("0_SaveTstLvlNumb=0"), std::string::npos) << text;
  EXPECT_NE(text.find("0_OffsetDlg=1"), std::string::npos) << text;
  EXPECT_NE(text.find("0_Emu=/opt/emu"), std::string::npos) << text;
  EXPECT_NE(text.find("foreign=kept"), std::string::npos) << text;
}

TEST_F(PrefsTest, AKnownEmulatorIsWrittenWithTheFlags) {
  // Two toggles bring the flag back to 0 but still count as a change, so the close writes the
  // file, with the untouched flag 0_SaveTstLvlNumb=1 beside it.
  Toggle(kIdOffsetDlgAtStart);
  Toggle(kIdOffsetDlgAtStart);
  App().Prefs().emulatorPath = "/usr/games/emu";
  CloseEditor();
  const std::string text = ReadPrefs();
  EXPECT_NE(text.find("0_SaveTstLvlNumb=1"), std::string::npos) << text;
  EXPECT_NE(text.find("0_OffsetDlg=0"), std::string::npos) << text;
  EXPECT_NE(text.find("0_Emu=/usr/games/emu"), std::string::npos) << text;
}

// The changed level makes the close ask, and the toggle gives it preferences to write. They are
// written before the question, so Cancel leaves them on disk. The file is then removed to prove
// that a refused close does not use up the pending write: the next close creates it again.
TEST_F(PrefsTest, ARefusedCloseWritesThemAgainAtTheNextClose) {
  LoadGeneratedRom(4);
  ChangeALevel();
  Toggle(kIdOffsetDlgAtStart);
  ShownMessage question;
  wxTEST_DIALOG(EXPECT_FALSE(CloseEditor()), ExpectMessageBox(wxID_CANCEL, &question));
  EXPECT_EQ(question.caption, "Save Changes?");
  EXPECT_NE(ReadPrefs().find("0_OffsetDlg=1"), std::string::npos) << "written before the question";
  ASSERT_TRUE(wxRemoveFile(PrefsPath()));
  wxTEST_DIALOG(EXPECT_TRUE(CloseEditor()), ExpectMessageBox(wxID_NO, &question));
  EXPECT_NE(ReadPrefs().find("0_OffsetDlg=1"), std::string::npos) << "written again";
}

TEST(ConfigFolderTest, FilesLieBesideTheExecutableFromAnyWorkingDirectory) {
  OverrideConfigFolder("");
  // The added slash makes wxFileName take the whole path as a folder; without it the last part
  // would count as a file name and GetPath would drop it.
  const wxString executableFolder = wxFileName(wxString(MIRK_BUILD_DIR) + "/").GetPath();
  const wxString before = ConfigFolder();
  const wxString cwd = wxGetCwd();
  // A folder worked out from the working directory would change here. The old directory is
  // restored before the checks, and the tests' own configuration folder after it.
  ASSERT_EQ(chdir("/"), 0);
  const wxString after = ConfigFolder();
  ASSERT_EQ(chdir(cwd.utf8_str()), 0);
  OverrideConfigFolder(ConfigFolderOfTests());
  EXPECT_TRUE(wxFileName::DirExists(before));
  EXPECT_TRUE(wxFileName(before).SameAs(wxFileName(executableFolder)));
  EXPECT_EQ(before, after);
}

// A writable folder is used as it stands unless it ends in `bin`, which counts as installed even
// when writable. Otherwise the choice is `mirktoller` below the xdg value if that is an absolute
// path; null, empty or relative values lead to `.config/mirktoller` below the home folder. The
// root folder has no last name to compare and is kept.
TEST(ConfigFolderTest, InstalledOrUnwritableExecutableFoldersFallBackToTheUserFolder) {
  struct Case { const char* folder; bool writable; const char* xdg; const char* expected; };
  const Case cases[] = {
      {"/work/mirk/build", true, "/xdg", "/work/mirk/build"},
      {"/work/mirk/build", false, "/xdg", "/xdg/mirktoller"},
      {"/usr/local/bin", true, "/xdg", "/xdg/mirktoller"},  // installed, written by root
      {"/home/ann/.local/bin", true, nullptr, "/home/ann/.config/mirktoller"},
      {"/opt/mirk/bin", false, nullptr, "/home/ann/.config/mirktoller"},
      {"/opt/mirk/bin", false, "", "/home/ann/.config/mirktoller"},
      {"/opt/mirk/bin", false, "relative", "/home/ann/.config/mirktoller"},
      {"/", true, "/xdg", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseConfigFolder(c.folder, c.writable, c.xdg, "/home/ann"), c.expected) << c.folder;
  }
}

}  // namespace
