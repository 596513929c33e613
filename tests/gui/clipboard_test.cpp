// Edit > Cut, Copy and Paste: blocks of cells on the system clipboard as text, the refusal of a
// text that is no block, and the floating paste.
#include <cstring>
#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "editor/cell_clipboard.h"
#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/tool_box.h"
#include "gui_support.h"
#include "level/level_grid.h"
#include "saving_support.h"
#include "tools/floating_paste.h"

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

MirkMap& Map() { return *Frame().MapView(); }

// The kinds of `rect` of level `level` as rows of digits, read cell by cell.
wxString RowsOf(int level, const CellRect& rect) {
  wxString text;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) text += wxString::Format("%d", Levels().GetCell(level, x, y));
    text += "\n";
  }
  return text;
}

// A cell painted by hand: a click of the pencil.
struct HandPaint {
  int x, y, kind;
};

// The rows of digits `text` painted by hand into level `level` with their top left cell at
// (x0, y0), row by row: the cells that fall off the level are left out.
std::vector<HandPaint> HandPaintsOf(const wxString& text, int x0, int y0) {
  std::vector<HandPaint> paints;
  int y = y0;
  for (const wxString& row : wxSplit(text.BeforeLast('\n'), '\n')) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int x = x0 + static_cast<int>(i);
      if (x < kColumns && y < kRows) paints.push_back({x, y, static_cast<int>(row[i].GetValue()) - '0'});
    }
    ++y;
  }
  return paints;
}

// What level `level` shows after `paints` by hand on a copy of the levels, and the change of its bits.
struct ByHand {
  LevelGrid shown;
  int32_t bitChange;
};
ByHand PaintByHand(int level, const std::vector<HandPaint>& paints) {
  auto copy = std::make_unique<LevelSet>(Levels());
  for (const HandPaint& p : paints) {
    int oldX = -1, oldY = -1;
    copy->SetCell(level, p.x, p.y, p.kind, &oldX, &oldY);
  }
  const LevelGrid shown = ShownGrid(*copy, level);
  auto untouched = std::make_unique<LevelSet>(Levels());
  return {shown, copy->LevelBits(level) - untouched->LevelBits(level)};
}

// "+37 bits", "-12 bits", "+0 bits".
wxString BitChange(int32_t change) {
  return wxString::Format("%s%d bits", change < 0 ? "-" : "+", change < 0 ? -change : change);
}

class ClipboardTest : public EditorTest {
 protected:
  void TearDown() override {
    if (Map().HasCapture()) Map().ReleaseMouse();
  }

  // Presses a key of the main window as the user does, with the map view focused.
  static void Press(int key, int modifiers = wxMOD_NONE) {
    Frame().Raise();
    Map().SetFocus();
    PumpEvents(50);
    wxUIActionSimulator input;
    input.Char(key, modifiers);
    PumpEvents(100);
  }

  // The real pointer over the middle of cell (x, y) of the map view.
  static void PointAt(int x, int y) {
    wxUIActionSimulator input;
    const wxRect cell = Map().CellBounds(CellPoint{x, y});
    input.MouseMove(Map().ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2)));
    PumpEvents(50);
  }

  // A real drag of the left button from cell `from` to cell `to`, or a click when they are one.
  static void Drag(CellPoint from, CellPoint to) {
    wxUIActionSimulator input;
    PointAt(from.x, from.y);
    input.MouseDown();
    PumpEvents(50);
    PointAt(to.x, to.y);
    input.MouseUp();
    PumpEvents(50);
  }

  // The selection tool by its key, and a rectangle dragged with it.
  static void Select(CellPoint from, CellPoint to) {
    Press('S');
    Drag(from, to);
  }

  static LevelGrid Shown(int level) { return ShownGrid(Levels(), level); }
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
                    BadText{"Unequal", "0123\n012\n", "line 2, column 4:"},
                    BadText{"EmptyLine", "0123\n\n0123\n", "line 2, column 1:"},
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
  EXPECT_FALSE(Frame().Paste().Floating());
  LoadGeneratedRom(4);
  EXPECT_FALSE(bar->IsEnabled(kIdCut));
  EXPECT_FALSE(bar->IsEnabled(kIdCopy));
  EXPECT_TRUE(bar->IsEnabled(kIdPaste));
  Select({2, 2}, {3, 3});
  EXPECT_TRUE(bar->IsEnabled(kIdCut));
  EXPECT_TRUE(bar->IsEnabled(kIdCopy));
  Press(WXK_ESCAPE);  // the selection goes
  EXPECT_FALSE(bar->IsEnabled(kIdCut));
  EXPECT_FALSE(bar->IsEnabled(kIdCopy));
}

// The user's way: a rectangle selected on level 3, Ctrl+Shift+C, level 9, Ctrl+Shift+V; the
// block floats under the pointer exactly as it will land, with its bits on the budget line, and
// lands where the click is, as the same cells painted by hand; Ctrl+Z takes it back.
TEST_F(ClipboardTest, CopiedOnOneLevelPastedOnAnotherLandsAsPaintedByHand) {
  LoadGeneratedRom(6, "generated.nes", [](LevelSet& levels) {
    levels.Level(2).singleX = 6, levels.Level(2).singleY = 4;  // the single sprite inside the block
  });
  Frame().SetLevel(2, false);
  Select({4, 3}, {11, 6});
  ASSERT_TRUE(Map().Selection() == (CellRect{4, 3, 8, 4}));
  Press('C', wxMOD_CONTROL | wxMOD_SHIFT);
  const wxString rows = RowsOf(2, CellRect{4, 3, 8, 4});
  EXPECT_EQ(ClipboardText(), rows);
  EXPECT_FALSE(App().Document().CanUndo()) << "a copy changes nothing";

  Frame().SetLevel(8, false);
  const auto before = std::make_unique<LevelSet>(Levels());
  PointAt(20, 11);
  Press('V', wxMOD_CONTROL | wxMOD_SHIFT);
  PointAt(10, 6);
  ASSERT_TRUE(Frame().Paste().Floating());
  const ByHand byHand = PaintByHand(8, HandPaintsOf(rows, 10, 6));
  ASSERT_NE(Map().Preview(), nullptr);
  EXPECT_TRUE(Map().Preview()->shown == byHand.shown) << "what floats is what lands";
  EXPECT_EQ(Map().PreviewOutline(), (CellRect{10, 6, 8, 4})) << "the floating block is framed";
  EXPECT_TRUE(Frame().BudgetText()->GetLabel().EndsWith(wxString::FromUTF8("\u00B7 ") + BitChange(byHand.bitChange)))
      << Frame().BudgetText()->GetLabel();
  EXPECT_TRUE(Shown(8) == ShownGrid(*before, 8)) << "nothing lands before the click";
  const wxImage back = Map().BackBufferImage();
  const wxImage& sheet = *App().Tiles().SheetImage();
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      const wxRect cell = Map().CellBounds(CellPoint{x, y});
      const int kind = byHand.shown[y][x];
      ASSERT_TRUE(back.GetRed(cell.x + 7, cell.y + 9) == sheet.GetRed(16 * kind + 7, 9) &&
                  back.GetGreen(cell.x + 7, cell.y + 9) == sheet.GetGreen(16 * kind + 7, 9) &&
                  back.GetBlue(cell.x + 7, cell.y + 9) == sheet.GetBlue(16 * kind + 7, 9))
          << "the map shows the block floating at " << x << "," << y;
    }

  Drag({10, 6}, {10, 6});
  EXPECT_TRUE(Shown(8) == byHand.shown);
  EXPECT_FALSE(Frame().Paste().Floating());
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_TRUE(Map().PreviewOutline().Empty());
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Paste\tCtrl+Z");
  PumpEvents(50);
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool()) << "the tool chosen before comes back";
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Select");

  Press('Z', wxMOD_CONTROL);
  EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_EQ(Frame().CurrentLevel(), 8);
  EXPECT_FALSE(App().Document().CanUndo());
}

// X and Y flip the block while it floats; Esc drops it with nothing changed; the keyboard
// cursor carries it and Space places it.
TEST_F(ClipboardTest, FloatingBlockFlipsDropsAndGoesWithTheKeyboard) {
  LoadGeneratedRom(6);
  const auto before = std::make_unique<LevelSet>(Levels());
  PutClipboardText("012\n345\n");
  Press('V', wxMOD_CONTROL | wxMOD_SHIFT);
  PointAt(5, 5);
  struct Flip {
    int key;
    const char* rows;  // the block as it then floats
  };
  for (const Flip flip : {Flip{'X', "210\n543\n"}, Flip{'Y', "543\n210\n"}, Flip{'X', "345\n012\n"},
                          Flip{'Y', "012\n345\n"}}) {
    Press(flip.key);
    ASSERT_NE(Map().Preview(), nullptr);
    EXPECT_TRUE(Map().Preview()->shown == PaintByHand(0, HandPaintsOf(flip.rows, 5, 5)).shown) << flip.rows;
  }
  Press('X');
  Press(WXK_ESCAPE);
  EXPECT_FALSE(Frame().Paste().Floating());
  EXPECT_EQ(Map().Preview(), nullptr);
  EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_FALSE(App().Document().CanUndo());
  EXPECT_EQ(Map().Tool(), &Frame().Tools().CurrentTool());
  EXPECT_EQ(std::string(Frame().Tools().CurrentName()), "Pencil");

  // Over the map's edge: the cells that fall off are left out.
  Press(WXK_INSERT, wxMOD_SHIFT);
  ASSERT_TRUE(Frame().Paste().Floating());
  for (int step = 0; step < kColumns; ++step) Press(WXK_RIGHT);
  for (int step = 0; step < 3; ++step) Press(WXK_DOWN);
  const CellPoint cursor = Map().Cursor();
  const ByHand byHand = PaintByHand(0, HandPaintsOf("012\n345\n", cursor.x - 1, cursor.y));
  Press(WXK_LEFT);
  Press(WXK_SPACE);
  EXPECT_FALSE(Frame().Paste().Floating());
  EXPECT_TRUE(Shown(0) == byHand.shown);
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Paste\tCtrl+Z");
}

// Cut: the selection's cells on the clipboard, then kind 0 in them as one step "Cut". The older
// keys do what the new ones do.
TEST_F(ClipboardTest, CutCopiesThenFillsTheSelectionWithKindZero) {
  struct Keys {
    int cutKey, cutModifiers, copyKey, copyModifiers;
  };
  for (const Keys keys : {Keys{'X', wxMOD_CONTROL | wxMOD_SHIFT, 'C', wxMOD_CONTROL | wxMOD_SHIFT},
                          Keys{WXK_DELETE, wxMOD_SHIFT, WXK_INSERT, wxMOD_CONTROL}}) {
    RestartEditor();
    LoadGeneratedRom(7, "generated.nes", [](LevelSet& levels) {
      levels.Level(0).singleX = 3, levels.Level(0).singleY = 2;  // a sprite in the cut
    });
    const auto before = std::make_unique<LevelSet>(Levels());
    PutClipboardText("9\n");
    Select({1, 1}, {5, 3});
    Press(keys.copyKey, keys.copyModifiers);
    EXPECT_EQ(ClipboardText(), RowsOf(0, CellRect{1, 1, 5, 3}));
    PutClipboardText("9\n");
    const wxString rows = RowsOf(0, CellRect{1, 1, 5, 3});
    const ByHand byHand = PaintByHand(0, HandPaintsOf("00000\n00000\n00000\n", 1, 1));
    Press(keys.cutKey, keys.cutModifiers);
    EXPECT_EQ(ClipboardText(), rows);
    EXPECT_TRUE(Shown(0) == byHand.shown);
    EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Cut\tCtrl+Z");
    Press('Z', wxMOD_CONTROL);
    EXPECT_EQ(std::memcmp(Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  }
}

// Level 9 plain: tile kind 1 with an area of kind 2 (columns 20 to 25 of rows 10 to 12) for a
// fill, its sprites in the top row; level 3's single sprite inside the block copied from it.
void ShapeForPainting(LevelSet& levels) {
  LevelRecord& nine = levels.Level(8);
  for (auto& row : nine.cells) std::fill(std::begin(row), std::end(row), uint8_t{1});
  for (int y = 10; y <= 12; ++y)
    for (int x = 20; x <= 25; ++x) nine.cells[y][x] = 2;
  nine.groupCount = 1;
  nine.groupX[0] = 0, nine.groupY[0] = 0;
  nine.singleX = 1, nine.singleY = 0;
  levels.Level(2).singleX = 6, levels.Level(2).singleY = 4;
}

// Select a rectangle on level 3, copy it, paste it on level 9, fill an area, save: the ROM holds
// exactly what the same painting by hand gives.
TEST_F(ClipboardTest, SavedRomHoldsExactlyWhatTheSamePaintingByHandGives) {
  const wxString byTools = LoadGeneratedRom(6, "tools.nes", ShapeForPainting);
  Frame().SetLevel(2, false);
  Select({4, 3}, {11, 6});
  Press('C', wxMOD_CONTROL | wxMOD_SHIFT);
  Frame().SetLevel(8, false);
  Press('V', wxMOD_CONTROL | wxMOD_SHIFT);
  Drag({2, 2}, {2, 2});
  Press(WXK_ESCAPE);  // the selection goes: the fill would keep within it
  Press('F');
  Frame().SetCurrentTile(5);
  Drag({21, 11}, {21, 11});
  ASSERT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), "&Undo Fill\tCtrl+Z");
  SendCommand(kIdSave);
  ASSERT_FALSE(App().Document().IsModified());

  const wxString byHand = LoadGeneratedRom(6, "hand.nes", ShapeForPainting);
  for (const HandPaint& p : HandPaintsOf(RowsOf(2, CellRect{4, 3, 8, 4}), 2, 2)) Paint(8, p.x, p.y, p.kind);
  for (int y = 10; y <= 12; ++y)
    for (int x = 20; x <= 25; ++x) Paint(8, x, y, 5);
  SendCommand(kIdSave);
  ASSERT_FALSE(App().Document().IsModified());

  const Bytes tools = ReadFileBytes(byTools), hand = ReadFileBytes(byHand);
  ASSERT_FALSE(tools.empty());
  EXPECT_TRUE(tools == hand);
}

}  // namespace
