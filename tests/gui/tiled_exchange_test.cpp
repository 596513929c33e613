// Level > Export to Tiled… and Import from Tiled…: the shown level as a Tiled map and back.
#include <cstring>

#include <wx/filedlg.h>

#include "document/level_document.h"
#include "gui_support.h"
#include "level/level_grid.h"
#include "saving_support.h"
#include "tests/support/tiled_data.h"
#include "tiled/tiled_export.h"

namespace {

// Drives the export and import commands with prepared file dialog answers, then compares the files
// on disk, the level's record and the undo state. The map goes out from one level and comes back
// into another, so that equal grids show the cells were carried over. Levels count from 0 in the
// code and from 1 in the names a user sees: SetLevel(6) offers "Level 7.tmx".
const char kMapWildcard[] = "Tiled Maps (*.tmx)|*.tmx|All Files|*";

class TiledExchangeTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    LoadGeneratedRom(5);
  }

  static const LevelSet& Levels() { return App().Document().Levels(); }
  // Copies the bytes out, so that a record taken before an import can still be compared once the
  // document has changed.
  static Bytes RecordBytes(int level) {
    const uint8_t* record = Levels().Record(level);
    return Bytes(record, record + kLevelRecordSize);
  }
};

TEST_F(TiledExchangeTest, ExportsTheShownLevelAndImportsItIntoAnotherAsOneStep) {
  Frame().SetLevel(6, false);
  const wxString map = PathInTestFolder("seven.tmx");
  {
    FileSelectorAnswers answers({map});
    SendCommand(kIdExportToTiled);
    ExpectOneRequest(answers, "Export to Tiled", "Level 7.tmx", kMapWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  }
  const Bytes written = ReadFileBytes(map);
  EXPECT_EQ(std::string(written.begin(), written.end()), TmxMapText(ShownGrid(Levels(), 6), 6));
  EXPECT_EQ(ReadFileBytes(PathInTestFolder("cells.tsx")).size(), TilesetText().size());
  EXPECT_FALSE(ReadFileBytes(PathInTestFolder("cells.png")).empty());
  EXPECT_EQ(Frame().StatusText(), "Level 7 exported to " + map + ", with cells.tsx and cells.png beside it");
  EXPECT_FALSE(App().Document().IsModified());

  Frame().SetLevel(9, false);
  const Bytes tenth = RecordBytes(9);
  {
    FileSelectorAnswers answers({map});
    SendCommand(kIdImportFromTiled);
    ExpectOneRequest(answers, "Select a Tiled map to import", "Level 10.tmx", kMapWildcard, wxFD_FILE_MUST_EXIST);
  }
  EXPECT_EQ(ShownGrid(Levels(), 9), ShownGrid(Levels(), 6));
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_EQ(App().Document().UndoName(), "Import from Tiled");

  // A single undo must bring back the record byte for byte and clear the modified state; an import
  // stored as several steps would fail here.
  SendCommand(kIdUndo);
  EXPECT_EQ(RecordBytes(9), tenth);
  EXPECT_FALSE(App().Document().IsModified());
}

TEST_F(TiledExchangeTest, ARefusedMapOrAnUnwritableExportIsToldAndChangesNothing) {
  const wxString map = PathInTestFolder("round.tmx");
  // The map is an ordinary export but for one word, so its orientation is the sole reason to
  // refuse it.
  WriteFileText(std::string(map.utf8_str()),
                ReplacedOnce(TmxMapText(ShownGrid(Levels(), 0), 0), "orthogonal", "isometric"));
  const Bytes first = RecordBytes(0);
  {
    FileSelectorAnswers answers({map});
    ShownMessage shown;
    wxTEST_DIALOG(SendCommand(kIdImportFromTiled), ExpectMessageBox(wxID_OK, &shown));
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.message, "Unable to import the Tiled map.\n\n\"" + map +
                                 "\": the map is not orthogonal (its orientation is \"isometric\").");
    EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
  }
  EXPECT_EQ(RecordBytes(0), first);
  EXPECT_FALSE(App().Document().CanUndo());

  // The folder is missing, so the export cannot be written. Just the start of the message is
  // compared; the reason after the path is left open.
  const wxString nowhere = TestFolder() + "/missing folder/Level 1.tmx";
  FileSelectorAnswers answers({nowhere});
  ShownMessage shown;
  wxTEST_DIALOG(SendCommand(kIdExportToTiled), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.count, 1);
  EXPECT_TRUE(shown.message.StartsWith("Unable to export the level to Tiled.\n\n\"" + nowhere + "\": ")) << shown.message;
}

TEST_F(TiledExchangeTest, WithoutARomNothingIsAsked) {
  // SetUp has loaded a ROM and the restart leaves the editor without one. The empty request list
  // then shows that neither command got as far as a file dialog.
  RestartEditor();
  FileSelectorAnswers answers({});
  SendCommand(kIdExportToTiled);
  SendCommand(kIdImportFromTiled);
  EXPECT_TRUE(answers.requests.empty());
}

}  // namespace
