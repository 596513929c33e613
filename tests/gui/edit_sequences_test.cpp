// The editing sequences of tests/support/edit_sequences run in the editor as a user runs them:
// the real pointer over the map view's cells, real keys (the Edit menu's accelerators for copy,
// cut, paste, undo and redo), Replace Kind's dialog, then File > Save. The saved ROM must be the
// demo ROM with the sequence's levels imported, the bytes EditSession and the page save too.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/uiaction.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/replace_kind_dlg.h"
#include "gui_support.h"
#include "level/level_grid.h"
#include "rom/rom_image.h"
#include "saving_support.h"
#include "tests/support/edit_sequences.h"
#include "tests/support/run_program.h"
#include "tools/floating_paste.h"

void PrintTo(const EditSequence& sequence, std::ostream* out) { *out << sequence.name; }

namespace {

using Op = SequenceCommand::Op;

// Sets Replace Kind's fields as a user would and answers OK.
class AnswerReplace : public wxExpectModalBase<ReplaceKindDlg, AnswerReplace> {
 public:
  explicit AnswerReplace(const SequenceCommand& command) : command_(command) {}

 protected:
  int OnInvoked(ReplaceKindDlg* dialog) const override {
    dialog->SetKinds(command_.from, command_.to);
    switch (command_.scope) {
      case SequenceCommand::Scope::Selection: dialog->SetScope(ReplaceScope::Selection); break;
      case SequenceCommand::Scope::Level: dialog->SetScope(ReplaceScope::ShownLevel); break;
      case SequenceCommand::Scope::All: dialog->SetScope(ReplaceScope::AllLevels); break;
    }
    return wxID_OK;
  }

 private:
  SequenceCommand command_;
};

// Longer than the toolkit's double-click time.
constexpr int kDoubleClickMillis = 700;

MirkMap& Map() { return *Frame().MapView(); }

// The change the budget line shows after its " · ": "+37 bits" is 37; false when it shows none.
bool ShownBitChange(int64_t* change) {
  const std::string line(Frame().BudgetText()->GetLabel().utf8_str());
  const std::string dot = " \u00B7 ";
  const std::size_t at = line.rfind(dot);
  if (at == std::string::npos || line.size() < at + dot.size() + 6 || line.compare(line.size() - 5, 5, " bits") != 0) {
    return false;
  }
  const std::string figure = line.substr(at + dot.size(), line.size() - 5 - at - dot.size());
  if (figure[0] != '+' && figure[0] != '-') return false;
  int64_t value = 0;
  for (std::size_t i = 1; i < figure.size(); ++i) {
    if (figure[i] == ',') continue;
    if (figure[i] < '0' || figure[i] > '9') return false;
    value = value * 10 + (figure[i] - '0');
  }
  *change = figure[0] == '-' ? -value : value;
  return true;
}

class EditSequenceTest : public EditorTest, public ::testing::WithParamInterface<EditSequence> {
 protected:
  void TearDown() override {
    if (Map().HasCapture()) Map().ReleaseMouse();
  }

  // Keys go to the main window with the map view focused, as after a click on it.
  void Focus() {
    Frame().Raise();
    Map().SetFocus();
    PumpEvents(100);
  }

  void Key(int keyCode, int modifiers) {
    input.Char(keyCode, modifiers);
    PumpEvents(60);
  }

  // The real pointer over the middle of the cell, awaited.
  void PointAt(CellPoint cell) {
    const wxRect bounds = Map().CellBounds(cell);
    input.MouseMove(Map().ClientToScreen(wxPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2)));
    for (int i = 0; i < 80 && Map().PointerCell() != cell; ++i) PumpEvents(25);
    ASSERT_EQ(Map().PointerCell(), cell) << "the pointer's move did not arrive";
  }

  // A press or release of the left button over the cell, with Shift held when asked.
  void Button(CellPoint cell, bool down, bool shift) {
    if (Map().PointerCell() != cell) PointAt(cell);
    if (shift) {
      input.KeyDown(WXK_SHIFT);
      PumpEvents(40);
    }
    // A press lands a floating paste and hands the view back to the chosen tool: no drag.
    const bool landing = down && Frame().Paste().Floating();
    if (down) {
      // A second press soon after one at the same place is the toolkit's double click, which
      // the map view does not take: a user's next press comes later.
      while (wxGetLocalTimeMillis() - lastPress < kDoubleClickMillis) PumpEvents(50);
      lastPress = wxGetLocalTimeMillis();
      input.MouseDown();
    } else {
      input.MouseUp();
    }
    const auto arrived = [&] { return landing ? !Frame().Paste().Floating() : Map().IsDragging() == down; };
    for (int i = 0; i < 80 && !arrived(); ++i) PumpEvents(25);
    PumpEvents(40);
    if (shift) {
      input.KeyUp(WXK_SHIFT);
      PumpEvents(40);
    }
    EXPECT_TRUE(arrived()) << "the button did not arrive";
  }

  void Move(CellPoint cell, bool shift) {
    if (shift) {
      input.KeyDown(WXK_SHIFT);
      PumpEvents(40);
    }
    PointAt(cell);
    if (shift) {
      input.KeyUp(WXK_SHIFT);
      PumpEvents(40);
    }
  }

  void Run(const SequenceCommand& command) {
    const CellPoint cell{command.x, command.y};
    switch (command.op) {
      case Op::Level: Frame().SetLevel(command.level, false); PumpEvents(); break;
      case Op::Key: Key(command.keyCode, command.modifiers); break;
      case Op::Down: Button(cell, true, command.shift); break;
      case Op::Move: Move(cell, command.shift); break;
      case Op::Up: Button(cell, false, command.shift); break;
      case Op::Right:
        if (Map().PointerCell() != cell) PointAt(cell);
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        PumpEvents(60);
        break;
      case Op::Copy: Key('C', wxMOD_CONTROL | wxMOD_SHIFT); break;
      case Op::Cut: Key('X', wxMOD_CONTROL | wxMOD_SHIFT); break;
      case Op::Paste: Key('V', wxMOD_CONTROL | wxMOD_SHIFT); break;
      case Op::SelectAll: Key('A', wxMOD_CONTROL | wxMOD_SHIFT); break;
      case Op::Replace:
        wxTEST_DIALOG(Key('H', wxMOD_CONTROL), AnswerReplace(command));
        Focus();
        break;
      case Op::Undo: Key('Z', wxMOD_CONTROL); break;
      case Op::Redo: Key('Y', wxMOD_CONTROL); break;
      case Op::ExpectBits: break;
    }
  }

  wxUIActionSimulator input;
  wxLongLong lastPress = 0;
};

TEST_P(EditSequenceTest, SavesTheDemoRomWithTheSequencesLevels) {
  const EditSequence& sequence = GetParam();
  const wxString rom = PathInTestFolder("demo.nes");
  const ProgramRun demo = RunMirk({"demo", std::string(rom.utf8_str())});
  ASSERT_EQ(demo.exitStatus, 0) << demo.err;
  const Bytes demoImage = ReadFileBytes(rom);
  ASSERT_EQ(App().OpenRomWithOffsets(rom, kOriginalOffsets), 0);
  PumpEvents();
  Focus();

  bool expectBits = false;
  int64_t shownChange = 0, totalBefore = 0;
  for (const SequenceCommand& command : sequence.commands) {
    SCOPED_TRACE("line " + std::to_string(command.line) + ": " + command.text);
    if (expectBits) totalBefore = App().Document().Budget(Frame().CurrentLevel()).total;
    Run(command);
    if (HasFatalFailure()) return;
    if (expectBits) {
      EXPECT_EQ(App().Document().Budget(Frame().CurrentLevel()).total - totalBefore, shownChange);
      expectBits = false;
    }
    if (command.op == Op::ExpectBits) {
      ASSERT_TRUE(ShownBitChange(&shownChange)) << Frame().BudgetText()->GetLabel();
      EXPECT_NE(shownChange, 0);
      expectBits = true;
    }
  }

  // The levels the editor shows against those the sequence should leave, for a clear failure.
  auto demoLevels = std::make_unique<LevelSet>();
  RomRegions regions{};
  std::string error;
  ASSERT_TRUE(ReadImageRegions(demoImage.data(), demoImage.size(), kOriginalOffsets, &regions, demoLevels.get(), &error));
  std::string changed;
  for (int l = 0; l < kLevelCount; ++l) {
    const std::string now = LevelText(App().Document().Levels(), l);
    if (now != LevelText(*demoLevels, l)) changed += now;
  }
  const std::string golden = SequenceLevelsText(sequence.name);
  ASSERT_NE(golden, "") << "no " << sequence.name << ".txt beside the sequences";
  EXPECT_EQ(changed, golden);

  Key('S', wxMOD_CONTROL);
  EXPECT_FALSE(App().Document().IsModified()) << "File > Save did not save";
  EXPECT_TRUE(ReadFileBytes(rom) == ImageWithLevels(demoImage, kOriginalOffsets, golden)) << "the saved ROM differs";
}

std::string NameOf(const ::testing::TestParamInfo<EditSequence>& row) {
  std::string name = row.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, EditSequenceTest,
                         ::testing::ValuesIn(ReadEditSequences(EditSequencesFolder() + "/sequences.txt")), NameOf);

}  // namespace
