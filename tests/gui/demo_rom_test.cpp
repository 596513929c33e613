// The demo ROM that `mirk demo` writes, opened as a user opens it: its level 1 drawn and saved as
// build/screenshots/demo-level-1.png for a person to look at.
#include <set>

#include <wx/filename.h>
#include <wx/image.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "offset_dlg_support.h"
#include "tests/support/run_program.h"

namespace {

using DemoRomTest = EditorTest;

TEST_F(DemoRomTest, LevelOneOfTheDemoRomIsDrawnFromItsTiles) {
  const wxString rom = wxFileName(TestFolder(), "demo.nes").GetFullPath();
  const ProgramRun demo = RunMirk({"demo", std::string(rom.utf8_str())});
  ASSERT_EQ(demo.exitStatus, 0) << demo.err;

  FileSelectorAnswers answers({rom});
  std::vector<wxString> shown;
  int result = 1;
  wxTEST_DIALOG(result = App().LoadRom(), ExpectOffsetDlg([&](OffsetDlg* dialog) {
                  shown = FieldTexts(*dialog);
                  return wxID_OK;
                }));
  ASSERT_EQ(result, 0);
  EXPECT_EQ(shown, (std::vector<wxString>{"2A88", "400A", "5610", "38E", "663"}));
  EXPECT_EQ(Frame().CurrentLevel(), 0);

  // Level 1 uses several kinds, so its picture holds many colours, not one flat fill.
  std::set<int> kinds;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) kinds.insert(App().Document().Levels().GetCell(0, x, y));
  EXPECT_GE(kinds.size(), 4u);
  const wxImage picture = Frame().MapView()->BackBufferImage();
  std::set<long> colours;
  const unsigned char* rgb = picture.GetData();
  for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i)
    colours.insert(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  EXPECT_GE(colours.size(), 4u);

  SaveScreenshot("demo-level-1");
  EXPECT_TRUE(wxFileName::FileExists(wxString(MIRK_BUILD_DIR) + "/screenshots/demo-level-1.png"));
}

}  // namespace
