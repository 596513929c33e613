// The harness itself: dialogs, file selectors and the loaded state work as the other tests
// rely on.
#include <wx/msgdlg.h>

#include "editor/main_frame.h"
#include "gui_support.h"

namespace {

using HarnessTest = EditorTest;

// Tries out the helpers on the real application: dialogs and file selectors must be answered,
// recorded or refused by throwing, and a generated ROM must leave the editor loaded and
// unmodified. Each test starts from the fresh editor of the shared fixture, so none relies on
// another.
TEST_F(HarnessTest, UnexpectedMessageBoxFailsInsteadOfHanging) {
  EXPECT_THROW(wxMessageBox("surprise", "Caption", wxOK, &Frame()), DialogFailure);
}

TEST_F(HarnessTest, AboutBoxIsAnsweredAndRecorded) {
  ShownMessage shown;
  wxTEST_DIALOG(App().ShowAbout(), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.count, 1);
  EXPECT_EQ(shown.caption, "About...");
  // Masked, so that other style bits do not matter.
  EXPECT_EQ(shown.style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
  EXPECT_EQ(shown.parent, &Frame());
  for (const char* line : {"Mirk Toller", "v1.2", "Mirk Toller contributors"}) {
    EXPECT_NE(shown.message.Find(line), wxNOT_FOUND) << line;
  }
}

TEST_F(HarnessTest, FileSelectorIsAnsweredInOrderAndRecorded) {
  FileSelectorAnswers answers({"/tmp/a.nes", ""});
  EXPECT_EQ(SelectFile("first", "x", "*.nes", wxFD_FILE_MUST_EXIST, &Frame()), "/tmp/a.nes");
  EXPECT_EQ(SelectFile("second", "", "", 0, nullptr), "");
  EXPECT_THROW(SelectFile("third", "", "", 0, nullptr), DialogFailure);
  // Three, although only two answers were given: the refused question is recorded before the
  // throw.
  ASSERT_EQ(answers.requests.size(), 3u);
  EXPECT_EQ(answers.requests[0].message, "first");
  EXPECT_EQ(answers.requests[0].flags, wxFD_FILE_MUST_EXIST);
}

TEST_F(HarnessTest, GeneratedRomPutsTheEditorIntoTheLoadedState) {
  const wxString path = LoadGeneratedRom(7);
  EXPECT_TRUE(App().IsRomLoaded());
  EXPECT_EQ(App().RomPath(), path);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(App().Document().Offsets().LevStrt, kExpandedOffsets.LevStrt);
  // The length is stop minus start, so LevStop is the offset just past the region.
  EXPECT_EQ(App().Document().LevelDataLength(), kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt);
  EXPECT_EQ(App().Document().Offsets().TstLvlNum, kExpandedOffsets.TstLvlNum);
  EXPECT_TRUE(App().Tiles().IsBuilt());
  EXPECT_EQ(Frame().CurrentLevel(), 0);
}

}  // namespace
