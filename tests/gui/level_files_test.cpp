// Exported level files: the Level menu's four commands.
#include <unistd.h>

#include <cstring>

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/menu.h>

#include "gui_support.h"
#include "level/level_file.h"
#include "saving_support.h"

namespace {

const char kLevelWildcard[] = "Exported Levels (*.mirk)|*.mirk|All Files|*";

// The commands for all levels work in the "Levels" folder of the working directory: the test's
// own folder here.
class LevelFilesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    LoadGeneratedRom(5);
    previousFolder = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(TestFolder()));
  }
  void TearDown() override { wxSetWorkingDirectory(previousFolder); }

  static Bytes RecordBytes(int level) {
    const uint8_t* record = App().Document().Levels().Record(level);
    return Bytes(record, record + kLevelRecordSize);
  }

  // A level file that differs from every generated level: kind 7 everywhere, one group sprite.
  static Bytes DistinctFile(int seed) {
    Bytes file(kLevelFileSize, 7);
    std::fill(file.begin() + 392, file.begin() + 406, 0xFF);
    file[392] = static_cast<uint8_t>(seed);
    file[393] = 2;
    file[406] = 20;
    file[407] = 3;
    return file;
  }

  wxString previousFolder;
};

TEST_F(LevelFilesTest, ExportThenImportGivesBackTheShownLevel) {
  Frame().SetLevel(6, false);
  const Bytes original = RecordBytes(6);
  const wxString file = PathInTestFolder("kept level.mirk");
  {
    FileSelectorAnswers answers({file});
    SendCommand(kIdExportLevel);
    // A new name can be typed; the selector asks before it names a file that exists.
    ExpectOneRequest(answers, "Export Level", "Level 7.mirk", kLevelWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  }
  EXPECT_EQ(ReadFileBytes(file).size(), kLevelFileSize);
  EXPECT_EQ(Frame().StatusText(), "Level 7 exported to " + file);
  EXPECT_FALSE(App().Document().IsModified());

  // Import into another level: the level shown receives it, whatever the file's name.
  Frame().SetLevel(9, false);
  {
    FileSelectorAnswers answers({file});
    SendCommand(kIdImportLevel);
    ExpectOneRequest(answers, "Select a Level to import", "Level 10.mirk", kLevelWildcard, wxFD_FILE_MUST_EXIST);
  }
  const LevelRecord& imported = App().Document().Levels().Level(9);
  const LevelRecord& source = App().Document().Levels().Level(6);
  EXPECT_EQ(0, std::memcmp(imported.cells, source.cells, sizeof source.cells));
  EXPECT_EQ(imported.groupCount, source.groupCount);
  EXPECT_EQ(0, std::memcmp(imported.groupX, source.groupX, source.groupCount));
  EXPECT_EQ(0, std::memcmp(imported.groupY, source.groupY, source.groupCount));
  EXPECT_EQ(imported.singleX, source.singleX);
  EXPECT_EQ(imported.singleY, source.singleY);
  EXPECT_EQ(RecordBytes(6), original);
  EXPECT_TRUE(App().Document().IsModified());
}

TEST_F(LevelFilesTest, CancelledSelectorsChangeNothing) {
  const Bytes before = RecordBytes(0);
  FileSelectorAnswers answers({"", ""});
  EXPECT_EQ(App().ImportLevel(false, 0), 1);
  EXPECT_EQ(App().ExportLevel(false, 0), 1);
  EXPECT_EQ(RecordBytes(0), before);
  EXPECT_FALSE(App().Document().IsModified());
}

TEST_F(LevelFilesTest, ImportAllStopsAtTheFirstMissingFile) {
  ASSERT_TRUE(wxFileName::Mkdir("Levels"));
  for (int i = 0; i < 3; ++i) WriteFileBytes("Levels/" + LevelFileName(i), DistinctFile(i));
  const Bytes fourth = RecordBytes(3);

  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdImportAllLevels), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(shown.caption, "Error");
  EXPECT_TRUE(shown.message.StartsWith("Unable to load exported level.\n\n")) << shown.message;
  EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(App().Document().Levels().Level(i).groupX[0], i);
    EXPECT_EQ(App().Document().Levels().Level(i).cells[13][27], 7);
  }
  EXPECT_EQ(RecordBytes(3), fourth);
  EXPECT_TRUE(App().Document().IsModified());
}

TEST_F(LevelFilesTest, ExportAllWithoutTheFolderWritesNothing) {
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdExportAllLevels), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(shown.caption, "Error");
  EXPECT_TRUE(shown.message.StartsWith("Unable to save exported level.\n\n")) << shown.message;
  EXPECT_TRUE(shown.message.EndsWith(" (there is no folder \"" + wxFileName::DirName("Levels").GetAbsolutePath() +
                                     "\").")) << shown.message;
  wxArrayString entries;
  EXPECT_EQ(wxDir::GetAllFiles(TestFolder(), &entries, "*.mirk*", wxDIR_FILES | wxDIR_HIDDEN), 0u);
}

TEST_F(LevelFilesTest, ExportAllWritesEveryLevelAndReplacesOldFiles) {
  ASSERT_TRUE(wxFileName::Mkdir("Levels"));
  WriteFileBytes(std::string("Levels/Level 50.mirk"), Bytes(1000, 9));
  SendCommand(kIdExportAllLevels);
  for (int i = 0; i < kLevelCount; ++i) {
    uint8_t expected[kLevelFileSize];
    ExportLevelRecord(App().Document().Levels().Level(i), expected);
    EXPECT_EQ(ReadFileBytes("Levels/" + LevelFileName(i)), Bytes(expected, expected + kLevelFileSize)) << i;
  }
  wxArrayString entries;
  EXPECT_EQ(wxDir::GetAllFiles("Levels", &entries, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 50u);
}

// The history, not the count of steps, tells whether the levels differ from the file.
TEST_F(LevelFilesTest, ImportingTheSavedLevelsBackLeavesNothingUnsaved) {
  ASSERT_TRUE(wxFileName::Mkdir("Levels"));
  SendCommand(kIdExportAllLevels);
  SendCommand(kIdImportAllLevels);
  EXPECT_FALSE(App().Document().CanUndo()) << "an import that changes nothing is no step";
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");

  ChangeCell(4, 3, 3);
  ChangeCell(9, 5, 5);
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  SendCommand(kIdImportAllLevels);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Import All Levels\tCtrl+Z");

  // Undone and redone, the steps between the states say it again.
  SendCommand(kIdUndo);
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  SendCommand(kIdUndo);
  SendCommand(kIdUndo);
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
  SendCommand(kIdRedo);
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  SendCommand(kIdRedo);
  SendCommand(kIdRedo);
  EXPECT_EQ(Frame().GetTitle(), "Mirk Toller");
}

TEST_F(LevelFilesTest, UnreadableAndUnwritableFilesAreReported) {
  ASSERT_TRUE(wxFileName::Mkdir("a folder.mirk"));
  const wxString folder = PathInTestFolder("a folder.mirk");
  const Bytes before = RecordBytes(0);
  ShownMessage shown;
  {
    FileSelectorAnswers answers({folder});
    wxTEST_DIALOG(EXPECT_EQ(App().ImportLevel(false, 0), 1), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_TRUE(shown.message.StartsWith("Unable to load exported level.\n\n")) << shown.message;
  }
  {
    FileSelectorAnswers answers({folder});
    wxTEST_DIALOG(EXPECT_EQ(App().ExportLevel(false, 0), 1), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_TRUE(shown.message.StartsWith("Unable to save exported level.\n\n")) << shown.message;
  }
  EXPECT_EQ(RecordBytes(0), before);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_TRUE(wxFileName::DirExists(folder));
}

// An export whose file is the loaded ROM under another name (a symbolic or a hard link) is
// refused with its reason, and the ROM stays as it is: Export Level, Export All Levels and Create
// Patch alike.
TEST_F(LevelFilesTest, ExportsIntoTheRomItselfAreRefused) {
  const std::string rom = App().Document().Path();
  const Bytes before = ReadFileBytes(rom);
  ASSERT_EQ(::symlink(rom.c_str(), "link.mirk"), 0);
  ASSERT_EQ(::symlink(rom.c_str(), "link.bps"), 0);
  ASSERT_TRUE(wxFileName::Mkdir("Levels"));
  ASSERT_EQ(::link(rom.c_str(), "Levels/Level 1.mirk"), 0);
  WriteFileBytes(std::string("unmodified.nes"), before);
  const struct {
    const char* name;
    int command;
    std::vector<wxString> answers;
    const char* message;
  } cases[] = {
      {"ExportLevel", kIdExportLevel, {PathInTestFolder("link.mirk")}, "Unable to save exported level.\n\n"},
      {"ExportAllLevels", kIdExportAllLevels, {}, "Unable to save exported level.\n\n"},
      {"CreatePatch", kIdCreatePatch, {PathInTestFolder("unmodified.nes"), PathInTestFolder("link.bps")},
       "Unable to write the patch.\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileSelectorAnswers answers(c.answers);
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(c.command), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_TRUE(shown.message.StartsWith(c.message)) << shown.message;
    EXPECT_NE(shown.message.Find("it is the same file as the input"), wxNOT_FOUND) << shown.message;
    EXPECT_EQ(ReadFileBytes(rom), before);
  }
  wxArrayString entries;
  EXPECT_EQ(wxDir::GetAllFiles("Levels", &entries, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 1u);
}

using NoRomLevelFilesTest = EditorTest;

TEST_F(NoRomLevelFilesTest, CommandsDoNothingWithoutARom) {
  // No selector is answered and no message expected: either would fail the test.
  SendCommand(kIdImportLevel);
  SendCommand(kIdExportLevel);
  SendCommand(kIdImportAllLevels);
  SendCommand(kIdExportAllLevels);
  EXPECT_EQ(App().ImportLevel(true, 0), 1);
  EXPECT_EQ(App().ExportLevel(true, 0), 1);
  EXPECT_EQ(App().LevelFileName(0), "Level 1.mirk");
  EXPECT_EQ(App().LevelFileName(49), "Level 50.mirk");
}

}  // namespace
