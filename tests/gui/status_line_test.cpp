// The status line: a message too long for it is shortened in words, whole in its tooltip; a ROM
// load clears what was said of the ROM before.
#include <wx/statusbr.h>
#include <wx/tooltip.h>

#include "editor/main_frame.h"
#include "editor/status_words.h"
#include "gui_support.h"

namespace {

// Checks the shortening of status messages in two ways: first as plain text, where a character
// counts as one pixel so that the widths can be worked out by hand, then in the real status bar
// with its own font. Each row of this type becomes one named test. The second part relies on the
// frame keeping the full text apart from what the bar shows.
struct ShortenCase {
  const char* name;
  const char* text;
  int width;  // in characters: the test measures one pixel a character
  const char* shown;
};

class ShortenInWordsTest : public testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenInWordsTest, KeepsWholeWordsBeforeTheEllipsis) {
  const ShortenCase& c = GetParam();
  const wxString shown = ShortenInWords(wxString::FromUTF8(c.text), c.width,
                                        [](const wxString& part) { return static_cast<int>(part.length()); });
  EXPECT_EQ(shown, wxString::FromUTF8(c.shown));
  // The bound is never below 1, which leaves room for the ellipsis by itself.
  EXPECT_LE(static_cast<int>(shown.length()), std::max(c.width, 1));
}

// The ellipsis counts towards the width: "The emulator did" is 16 characters and 17 with it, so at
// width 16 "did" goes too and 13 remain.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShortenInWordsTest,
    testing::Values(ShortenCase{"Fits", "Saved demo.nes", 14, "Saved demo.nes"},
                    ShortenCase{"CutAfterAWord", "The emulator did not answer", 17, "The emulator did\u2026"},
                    ShortenCase{"RoomForTheEllipsisToo", "The emulator did not answer", 16, "The emulator\u2026"},
                    ShortenCase{"OneLongWord", "Unanswerable", 5, "Unan\u2026"}),
    [](const testing::TestParamInfo<ShortenCase>& p) { return std::string(p.param.name); });

using StatusLineTest = EditorTest;

TEST_F(StatusLineTest, ALongMessageIsShortenedInWordsAndWholeInTheTooltip) {
  LoadGeneratedRom(1);
  wxString text = "The emulator did not answer within two seconds (paused or not responding);";
  for (int i = 0; i < 10; ++i) text += " a new one was started to show the level";
  Frame().ShowStatus(text);
  const wxString shown = Frame().GetStatusBar()->GetStatusText();
  EXPECT_TRUE(shown.EndsWith(wxString::FromUTF8("\u2026"))) << shown;
  EXPECT_TRUE(text.StartsWith(shown.BeforeLast(' '))) << shown;
  // The ellipsis sits at index length - 1, where the full text has the first character left out:
  // for "The emulator did…", 17 long, text[16] is the space after "did".
  EXPECT_EQ(text[shown.length() - 1], ' ') << "cut where a word ends: " << shown;
  EXPECT_LE(Frame().GetStatusBar()->GetTextExtent(shown).x, Frame().GetStatusBar()->GetClientSize().x);
  EXPECT_EQ(Frame().StatusText(), text);
  ASSERT_NE(Frame().GetStatusBar()->GetToolTip(), nullptr);
  EXPECT_EQ(Frame().GetStatusBar()->GetToolTip()->GetTip(), text);

  LoadGeneratedRom(2, "another.nes");
  EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), "") << "said of the ROM before";
  EXPECT_EQ(Frame().GetStatusBar()->GetToolTip(), nullptr);
}

}  // namespace
