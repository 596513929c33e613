// Edit > Cut, Copy and Paste: blocks of cells on the system clipboard as text, the refusal of a
// text that is no block, and the floating paste.
#include <cstring>
#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "editor/cell_clipboard.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

const LevelSet& Levels() { return App().Document().Levels(); }

void PutClipboardText(const wxString& text) {
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
}

wxString ClipboardText() {
  wxTextDataObject data;
  if (!wxTheClipboard->Open()) return "(not open)";
  const bool got = wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  return got ? data.GetText() : "(no text)";
}

class ClipboardTest : public EditorTest {
 protected:
  // Presses a key of the main window as the user does, with the map view focused.
  static void Press(int key, int modifiers) {
    Frame().Raise();
    Frame().MapView()->SetFocus();
    PumpEvents(50);
    wxUIActionSimulator input;
    input.Char(key, modifiers);
    PumpEvents(100);
  }
};

TEST_F(ClipboardTest, ABlockGoesOntoTheClipboardAsTextAndComesBack) {
  CellBlock block;
  block.width = 3;
  block.height = 2;
  block.kinds = {0, 1, 2, 9, 8, 7};
  ASSERT_TRUE(CellClipboard::Put(block));
  EXPECT_EQ(ClipboardText(), "012\n987\n");
  CellBlock back;
  EXPECT_EQ(CellClipboard::Get(&back), "");
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.kinds, block.kinds);

  PutClipboardText("45\r\n67\r\n");  // as a text editor on another system may put it
  EXPECT_EQ(CellClipboard::Get(&back), "");
  EXPECT_EQ(back.kinds, (std::vector<uint8_t>{4, 5, 6, 7}));
}

struct BadText {
  const char* name;
  const char* text;
  const char* where;  // how the message says where the text goes wrong
};

class BadTextTest : public ClipboardTest, public testing::WithParamInterface<BadText> {};

// A text that is no block of digits is refused with where it goes wrong, and nothing floats or
// changes.
TEST_P(BadTextTest, IsRefusedWithWhereItGoesWrong) {
  LoadGeneratedRom(4);
  const auto before = std::make_unique<LevelSet>(Levels());
  PutClipboardText(wxString::FromUTF8(GetParam().text));
  ShownMessage shown;
  wxTEST_DIALOG(Press('V', wxMOD_CONTROL | wxMOD_SHIFT), ExpectMessageBox(wxID_OK, &shown));
  EXPECT_EQ(shown.caption, "Cannot Paste");
  EXPECT_EQ(shown.style, wxOK | wxICON_ERROR);
  EXPECT_EQ(shown.parent, &Frame());
  EXPECT_NE(shown.message.Find(GetParam().where), wxNOT_FOUND) << shown.message;
  EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_FALSE(App().Document().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadTextTest,
    testing::Values(BadText{"Letter", "0123\n01x3\n", "line 2, column 3:"},
                    BadText{"Space", "01 3\n", "line 1, column 3:"},
                    BadText{"Tab", "0\t1\n", "line 1, column 2:"},
                    BadText{"Sign", "-1\n", "line 1, column 1:"},
                    BadText{"Unequal", "0123\n012\n", "line 2"},
                    BadText{"EmptyLine", "0123\n\n0123\n", "line 2"},
                    BadText{"Empty", "", "no"},
                    BadText{"TooWide", "01234567890123456789012345678\n", "line 1, column 29:"},
                    BadText{"TooHigh", "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "line 15"},
                    BadText{"NotAscii", "01\xC3\xA9\n", "line 1, column 3:"}),
    [](const testing::TestParamInfo<BadText>& p) { return std::string(p.param.name); });

// The clipboard keys act only where they can: Paste needs a ROM, Cut and Copy a selection.
TEST_F(ClipboardTest, ItemsAreEnabledWhereTheyCanAct) {
  wxMenuBar* bar = Frame().GetMenuBar();
  EXPECT_EQ(bar->GetLabel(kIdCut), "Cu&t\tCtrl+Shift+X");
  EXPECT_EQ(bar->GetLabel(kIdCopy), "&Copy\tCtrl+Shift+C");
  EXPECT_EQ(bar->GetLabel(kIdPaste), "&Paste\tCtrl+Shift+V");
  for (int id : {kIdCut, kIdCopy, kIdPaste}) EXPECT_FALSE(bar->IsEnabled(id)) << id;
  PutClipboardText("12\n");
  SendCommand(kIdPaste);  // no ROM: nothing happens
  LoadGeneratedRom(4);
  EXPECT_FALSE(bar->IsEnabled(kIdCut));
  EXPECT_FALSE(bar->IsEnabled(kIdCopy));
  EXPECT_TRUE(bar->IsEnabled(kIdPaste));
}

}  // namespace
