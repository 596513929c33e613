// The map view without a toolkit: every editing sequence of tests/support/edit_sequences run
// through EditSession over the demo ROM's levels must save the ROM the editor saves, and the
// order in which the keys are decided.
//
// MIRK_WRITE_SEQUENCE_LEVELS=DIR writes the levels each sequence leaves into DIR/NAME.txt, the
// form the sequences' level files take.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_rom.h"
#include "document/level_edits.h"
#include "level/level_grid.h"
#include "rom/rom_image.h"
#include "tests/support/edit_sequences.h"
#include "tests/support/files.h"
#include "tools/edit_session.h"
#include "tools/tool_keys.h"
#include "tools/tool_table.h"

namespace {

using Op = SequenceCommand::Op;

// The demo ROM's levels, loaded into LevelEdits as the page loads a ROM's bytes.
struct DemoEdits {
  // Members are built in declaration order, so the image exists before its levels are read. A
  // failed read throws, which ends the test before anything runs on empty levels.
  DemoEdits() : image(MakeDemoRom()), demoLevels(new LevelSet) {
    RomRegions regions{};
    std::string error;
    if (!ReadImageRegions(image.data(), image.size(), kOriginalOffsets, &regions, demoLevels.get(), &error)) {
      throw std::runtime_error(error);
    }
    edits.Load(*demoLevels, regions.levelDataLength);
  }

  // The image with the levels saved into it, as a save writes them.
  std::vector<uint8_t> Saved() {
    // The encoded levels are laid over a copy of the image starting at LevStrt. Bytes outside that
    // run stay as the image had them, and the size cannot change.
    EncodedLevels encoded;
    if (!edits.EncodeLevels(&encoded)) throw std::runtime_error("the levels do not fit");
    std::vector<uint8_t> saved = image;
    std::copy(encoded.bytes.begin(), encoded.bytes.end(), saved.begin() + kOriginalOffsets.LevStrt);
    return saved;
  }

  // The levels that differ from the demo's, in mirk dump's form.
  std::string ChangedLevelsText() const {
    std::string text;
    // Goes through the levels in order and adds the whole text of each one that differs, so no
    // change at all gives "". The sequence test relies on that to catch a sequence that does
    // nothing.
    for (int l = 0; l < kLevelCount; ++l) {
      const std::string now = LevelText(edits.Levels(), l);
      if (now != LevelText(*demoLevels, l)) text += now;
    }
    return text;
  }

  // Stays as first made, since Saved works on a copy. The sequence test builds its expected ROM
  // from these same bytes.
  std::vector<uint8_t> image;
  // The baseline for ChangedLevelsText. Editing it would hide changes from the comparison.
  std::unique_ptr<LevelSet> demoLevels;
  // A session is constructed on this member, so a test declares its DemoEdits before its
  // EditSession.
  LevelEdits edits;
};

std::string Where(const EditSequence& sequence, const SequenceCommand& command) {
  return sequence.name + " line " + std::to_string(command.line) + ": " + command.text;
}

EditSession::Scope ScopeOf(SequenceCommand::Scope scope) {
  switch (scope) {
    case SequenceCommand::Scope::Selection: return EditSession::Scope::Selection;
    case SequenceCommand::Scope::Level: return EditSession::Scope::ShownLevel;
    case SequenceCommand::Scope::All: return EditSession::Scope::AllLevels;
  }
  // Reached only by a value outside the enumerators. Leaving default out of the switch lets the
  // compiler warn when a new scope has no case.
  return EditSession::Scope::ShownLevel;
}

// Runs the commands as the page's front end would, the copied text kept here as the clipboard.
void RunSequence(const EditSequence& sequence, DemoEdits& demo, EditSession& session) {
  std::string clipboard;
  // Set by an expect-bits command and used up by the command after it, which must change the
  // level's total by just what the preview announced.
  bool expectBits = false;
  int32_t previewChange = 0;
  int64_t totalBefore = 0;
  for (const SequenceCommand& command : sequence.commands) {
    SCOPED_TRACE(Where(sequence, command));
    if (expectBits) {
      // The preview and the total have to be read before the command runs, since the command may
      // paint the preview away. A fatal assertion returns from RunSequence only; the caller still
      // goes on to compare the levels.
      ASSERT_NE(session.Preview(), nullptr) << "no preview to count";
      previewChange = session.Preview()->bitChange;
      EXPECT_NE(previewChange, 0);
      totalBefore = demo.edits.Budget(session.Level()).total;
    }
    const CellPoint cell{command.x, command.y};
    switch (command.op) {
      case Op::Level: session.ShowLevel(command.level); break;
      // A refused key is reported, yet the sequence runs on, so one failure does not hide the
      // later ones.
      case Op::Key: EXPECT_TRUE(session.Key(command.keyCode, command.modifiers)) << "the key was not taken"; break;
      case Op::Down: session.PointerDown(cell, command.shift); break;
      case Op::Move: session.PointerMove(cell, command.shift); break;
      case Op::Up: session.PointerUp(cell, command.shift); break;
      case Op::Right: session.RightDown(cell); break;
      case Op::Copy: clipboard = session.CopyText(); EXPECT_NE(clipboard, ""); break;
      case Op::Cut: clipboard = session.Cut(); EXPECT_NE(clipboard, ""); break;
      // An empty string is Paste's answer for success; any other text fails here and is printed.
      case Op::Paste: EXPECT_EQ(session.Paste(clipboard), ""); break;
      case Op::SelectAll: session.SelectAll(); break;
      // A replacement that returns 0 fails, so a sequence cannot hold a replace without effect.
      case Op::Replace: EXPECT_GT(session.ReplaceKind(command.from, command.to, ScopeOf(command.scope)), 0); break;
      case Op::Undo: EXPECT_TRUE(session.Undo()); break;
      case Op::Redo: EXPECT_TRUE(session.Redo()); break;
      case Op::ExpectBits: break;
    }
    // Comes before the flag is set below, so an expect-bits command is not checked against itself.
    // Two in a row fail: the second leaves the total alone while the previewed change must not be
    // 0.
    if (expectBits) {
      EXPECT_EQ(demo.edits.Budget(session.Level()).total - totalBefore, previewChange);
      expectBits = false;
    }
    if (command.op == Op::ExpectBits) {
      expectBits = true;
      // The budget line shows the change the preview would make.
      ASSERT_NE(session.Preview(), nullptr) << "no preview to count";
      const int32_t change = session.Preview()->bitChange;
      // The sign is put on by hand and the magnitude grouped: a change of -12 is looked for as
      // "-12 bits", one of 12 as "+12 bits".
      const std::string shown = (change < 0 ? "-" : "+") + GroupThousands(change < 0 ? -change : change) + " bits";
      const std::string line = session.BudgetText();
      // Compares only the end of the line. The min keeps the start from wrapping below 0 when the
      // line is shorter than the expected text, so that case fails as a mismatch instead of
      // throwing from substr.
      EXPECT_EQ(line.substr(line.size() - std::min(line.size(), shown.size())), shown) << line;
    }
  }
  // An expect-bits in last place has no command to check and would otherwise pass unnoticed.
  EXPECT_FALSE(expectBits) << sequence.name << " ends after expect-bits";
}

TEST(EditSequences, EverySequenceSavesTheDemoRomWithItsLevels) {
  const std::vector<EditSequence> sequences = ReadEditSequences(EditSequencesFolder() + "/sequences.txt");
  ASSERT_FALSE(sequences.empty());
  // Null when the variable is unset, and then nothing is written.
  const char* writeTo = std::getenv("MIRK_WRITE_SEQUENCE_LEVELS");
  for (const EditSequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    // A new ROM and session for each sequence, so no edit, selection or undo step carries over
    // into the next.
    DemoEdits demo;
    EditSession session(demo.edits);
    RunSequence(sequence, demo, session);
    const std::vector<uint8_t> saved = demo.Saved();
    const std::string changed = demo.ChangedLevelsText();
    EXPECT_NE(changed, "") << "the sequence changed no level";
    // Written before the golden text is looked up, so a new sequence gets its level file even in
    // the run that reports it missing.
    if (writeTo != nullptr) WriteFileText(std::string(writeTo) + "/" + sequence.name + ".txt", changed);
    const std::string golden = SequenceLevelsText(sequence.name);
    if (golden.empty()) {
      ADD_FAILURE() << "no " << sequence.name << ".txt beside the sequences";
      // The remaining sequences still run after a missing level file.
      continue;
    }
    EXPECT_EQ(changed, golden);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the contents of two ROMs.
    EXPECT_TRUE(saved == ImageWithLevels(demo.image, kOriginalOffsets, golden)) << "the saved ROM differs";
  }
}

TEST(EditSequences, TheTableRefusesWhatNoFrontEndCouldRun) {
  // Each text breaks one rule: a command outside a sequence, the level number 51, the key Tab, a
  // missing coordinate, an unknown scope, an extra argument, no closing "end", and a name of two
  // words.
  for (const char* text : {"level 3\n", "sequence a\nlevel 51\nend\n", "sequence a\nkey Tab\nend\n",
                           "sequence a\ndown 1\nend\n", "sequence a\nreplace 1 2 row\nend\n",
                           "sequence a\nundo 2\nend\n", "sequence a\ncopy\n", "sequence a b\nend\n"}) {
    EXPECT_THROW(ParseEditSequences(text), std::runtime_error) << text;
  }
  const std::vector<EditSequence> read = ParseEditSequences("# a note\nsequence a\nkey Left shift\nup 3 4 shift\nend\n");
  ASSERT_EQ(read.size(), 1u);
  // Two commands, so the note, the "sequence" line and "end" add none. The word "shift" lands in
  // modifiers for a key and in the shift flag for a pointer command.
  ASSERT_EQ(read[0].commands.size(), 2u);
  EXPECT_EQ(read[0].commands[0].keyCode, kKeyLeft);
  EXPECT_EQ(read[0].commands[0].modifiers, kModShift);
  EXPECT_TRUE(read[0].commands[1].shift);
  EXPECT_EQ(read[0].commands[1].x, 3);
}

// --- What goes on through an undo, as in the editor ---

std::string Row(const EditSession& session, int y, int from, int to) {
  std::string text;
  // Both ends are included, so 0 to 6 gives seven characters. One character stands for one cell
  // only while the kinds stay within 0 to 9.
  for (int x = from; x <= to; ++x) text += static_cast<char>('0' + session.Shown()[y][x]);
  return text;
}

// The stroke's step ends at the undo; the rest of the drag paints a step of its own.
TEST(EditSessionUndo, ADragGoesOnThroughAnUndo) {
  DemoEdits demo;
  EditSession session(demo.edits);
  session.Key('5', 0);
  session.PointerMove({1, 1}, false);
  session.PointerDown({1, 1}, false);
  session.PointerMove({3, 1}, false);
  ASSERT_EQ(Row(session, 1, 0, 6), "2555000");
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(Row(session, 1, 0, 6), "2000000");
  EXPECT_TRUE(session.Dragging());
  session.PointerMove({5, 1}, false);
  session.PointerUp({5, 1}, false);
  // Cells 4 and 5 are painted but 3 is not: the stroke goes on from the cell it had reached,
  // without painting that one again.
  EXPECT_EQ(Row(session, 1, 0, 6), "2000550");
  EXPECT_EQ(demo.edits.UndoName(), "Paint");
  EXPECT_TRUE(session.Undo());
  EXPECT_EQ(Row(session, 1, 0, 6), "2000000");
  // One undo empties the history, so the rest of the drag made exactly one step and the undone
  // stroke is no longer beneath it.
  EXPECT_FALSE(demo.edits.CanUndo());
}

// The system takes the pointer from a drag: a floating rectangle goes unpainted, a pencil's stroke
// keeps what it painted; the release that follows changes nothing.
TEST(EditSessionUndo, APointerTakenFromADragStopsIt) {
  DemoEdits demo;
  EditSession session(demo.edits);
  session.Key('R', 0);
  session.Key('5', 0);
  session.PointerDown({1, 1}, false);
  session.PointerMove({4, 1}, false);
  ASSERT_TRUE(session.PreviewShown());
  session.PointerLost();
  EXPECT_FALSE(session.Dragging());
  EXPECT_FALSE(session.PreviewShown());
  // The late release must not paint the rectangle that was dropped.
  session.PointerUp({4, 1}, false);
  EXPECT_EQ(Row(session, 1, 0, 6), "2000000");
  EXPECT_FALSE(demo.edits.CanUndo());

  session.Key('B', 0);
  session.PointerDown({1, 1}, false);
  session.PointerMove({3, 1}, false);
  session.PointerLost();
  // Released at x = 5, yet cells 4 and 5 stay 0 below, so the release did not extend the stroke.
  // Kind 5 is still current from the first half.
  session.PointerUp({5, 1}, false);
  EXPECT_EQ(Row(session, 1, 0, 6), "2555000");
  EXPECT_EQ(demo.edits.UndoName(), "Paint");
}

// A paste floats on through an undo, a redo and Replace Kind on the level shown, counted on the
// level as it is now; an undo that shows another level drops it.
TEST(EditSessionUndo, AFloatingPasteStaysOnTheLevelShownCountedAnew) {
  DemoEdits demo;
  EditSession session(demo.edits);
  session.Key('7', 0);
  // This one painted cell is the step that the undo removes and the redo restores, and the kind 7
  // that Replace Kind turns into 3, so the level differs at each check.
  session.PointerMove({20, 1}, false);
  session.PointerDown({20, 1}, false);
  session.PointerUp({20, 1}, false);
  session.PointerMove({16, 1}, false);
  ASSERT_EQ(session.Paste("55555555\n"), "");
  // Checks the floating paste against one made afresh on the level as it now stands. It leaves the
  // fresh paste floating, which gives the next step one to carry on.
  const auto floatsAsFresh = [&session](const char* when) {
    ASSERT_TRUE(session.Floating()) << when;
    ASSERT_NE(session.Preview(), nullptr) << when;
    // A copy, because Escape drops the paste that Preview() points into.
    const PaintPreview kept = *session.Preview();
    session.Key(kKeyEscape, 0);
    ASSERT_EQ(session.Paste("55555555\n"), "");
    EXPECT_EQ(kept.bitChange, session.Preview()->bitChange) << when;
    EXPECT_TRUE(kept.shown == session.Preview()->shown) << when;
  };
  EXPECT_TRUE(session.Undo());
  floatsAsFresh("after the undo");
  EXPECT_TRUE(session.Redo());
  floatsAsFresh("after the redo");
  EXPECT_GT(session.ReplaceKind(7, 3, EditSession::Scope::ShownLevel), 0);
  floatsAsFresh("after Replace Kind");

  session.Key(kKeyPageDown, 0);
  // Clears whatever still floats after the change of level, so the paste below starts from a known
  // state.
  session.Key(kKeyEscape, 0);
  ASSERT_EQ(session.Paste("55555555\n"), "");
  EXPECT_TRUE(session.Undo());  // Replace Kind, seen on level 1
  // The step undone belongs to level 0 while level 1 is shown, so the session goes back to the
  // level it changes.
  EXPECT_EQ(session.Level(), 0);
  EXPECT_FALSE(session.Floating());
  EXPECT_EQ(session.Preview(), nullptr);
}

// --- The order of the keys ---

struct KeyCase {
  // Also becomes the test's name, so it must be unique and made of characters a test name may
  // hold.
  const char* name;
  // Steps on a session showing level 1 (of the demo levels), the Select tool's selection of
  // (2, 2)-(5, 4) made and the pencil current with kind 1.
  void (*steps)(EditSession& session);
  const char* selection;  // "x,y wxh" afterwards, "" for none
  int level;              // shown afterwards, from 0
  int kind;
  const char* tool;
  bool dragging;
  bool floating;
  const char* undoName;  // the step to undo afterwards, "" for none
};

// Cells (2, 2) to (5, 4) count both corners: 5 - 2 + 1 = 4 wide and 4 - 2 + 1 = 3 high, shown as
// "2,2 4x3".
std::string RectText(const CellRect& rect) {
  if (rect.Empty()) return "";
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
         std::to_string(rect.height);
}

// Leaves the button down. A case that wants the drag finished must release or cancel it itself.
void Drag(EditSession& session, CellPoint from, CellPoint to) {
  session.PointerMove(from, false);
  session.PointerDown(from, false);
  session.PointerMove(to, false);
}

const KeyCase kKeyCases[] = {
    {"EscCancelsADragAndKeepsTheSelection",
     [](EditSession& s) {
       s.Key('R', 0);
       Drag(s, {10, 8}, {14, 10});
       s.Key(kKeyEscape, 0);
       // The release after Escape must paint nothing, which the empty undo name confirms.
       s.PointerUp({14, 10}, false);
     },
     "2,2 4x3", 0, 1, "Rectangle", false, false, ""},
    {"EscAgainClearsTheSelection",
     [](EditSession& s) {
       s.Key('R', 0);
       Drag(s, {10, 8}, {14, 10});
       s.Key(kKeyEscape, 0);
       // The first Escape ends the drag without any release, and only the second reaches the
       // selection.
       s.Key(kKeyEscape, 0);
     },
     "", 0, 1, "Rectangle", false, false, ""},
    {"EscDropsAFloatingPasteBeforeTheSelection",
     [](EditSession& s) {
       s.PointerMove({20, 8}, false);
       s.Paste(s.CopyText());
       s.Key(kKeyEscape, 0);
     },
     "2,2 4x3", 0, 1, "Pencil", false, false, ""},
    {"ToolKeysWaitWhileTheButtonIsHeld",
     [](EditSession& s) {
       // Never released, so the case ends still dragging and the test leaves the preview
       // unchecked.
       Drag(s, {10, 8}, {11, 8});
       EXPECT_FALSE(s.Key('R', 0));
       EXPECT_FALSE(s.Key(kKeyDelete, 0));
       EXPECT_FALSE(s.Key(kKeyRight, 0));
     },
     "2,2 4x3", 0, 1, "Pencil", true, false, ""},
    {"ADigitChoosesTheKindEvenDuringADrag",
     [](EditSession& s) {
       Drag(s, {10, 8}, {11, 8});
       EXPECT_TRUE(s.Key('7', 0));
     },
     "2,2 4x3", 0, 7, "Pencil", true, false, ""},
    {"DeleteFillsTheSelectionWithKindZero",
     [](EditSession& s) {
       EXPECT_TRUE(s.Key(kKeyDelete, 0));
       // The loops cover the 4x3 selection. Values from 8 up pass as well as 0, so a cell left at
       // 1 to 7 fails.
       for (int y = 2; y < 5; ++y)
         for (int x = 2; x < 6; ++x) EXPECT_EQ(s.Shown()[y][x] == 0 || s.Shown()[y][x] >= 8, true);
     },
     "2,2 4x3", 0, 1, "Pencil", false, false, "Delete"},
    {"ShiftDeleteIsNotDelete", [](EditSession& s) { EXPECT_FALSE(s.Key(kKeyDelete, kModShift)); }, "2,2 4x3", 0, 1,
     "Pencil", false, false, ""},
    {"PageDownPageUpHomeEnd",
     [](EditSession& s) {
       s.Key(kKeyPageDown, 0);
       s.Key(kKeyPageDown, 0);
       // Levels go 0, 1, 2 and back to 1.
       s.Key(kKeyPageUp, 0);
       EXPECT_EQ(s.Level(), 1);
       s.Key(kKeyEnd, 0);
       EXPECT_EQ(s.Level(), kLevelCount - 1);
       s.Key(kKeyPageDown, 0);
       EXPECT_EQ(s.Level(), kLevelCount - 1);
       s.Key(kKeyHome, 0);
       // PageUp on the first level must stay there: the PageDown after it then ends on level 1, as
       // the row expects. Wrapping round to the last level would end elsewhere.
       s.Key(kKeyPageUp, 0);
       s.Key(kKeyPageDown, 0);
     },
     "2,2 4x3", 1, 1, "Pencil", false, false, ""},
    {"AToolLetterDropsAFloatingPaste",
     [](EditSession& s) {
       s.PointerMove({20, 8}, false);
       s.Paste(s.CopyText());
       EXPECT_TRUE(s.Key('X', 0));  // the paste's own key first
       EXPECT_TRUE(s.Floating());
       // Unlike X, a tool's letter is not the paste's own: it changes the tool to Fill and the
       // paste is gone.
       EXPECT_TRUE(s.Key('F', 0));
     },
     "2,2 4x3", 0, 1, "Fill", false, false, ""},
    {"AFlippedPasteLandsWithAClick",
     [](EditSession& s) {
       s.PointerMove({20, 8}, false);
       s.Paste(s.CopyText());
       s.Key('Y', 0);
       s.PointerDown({20, 8}, false);
       s.PointerUp({20, 8}, false);
     },
     "2,2 4x3", 0, 1, "Pencil", false, false, "Paste"},
};

// GoogleTest finds this through the namespace of KeyCase, and without it would print the row as
// raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class EditSessionKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditSessionKeys, DecidesAsTheEditorsKeyMap) {
  const KeyCase& c = GetParam();
  DemoEdits demo;
  EditSession session(demo.edits);
  // Makes the starting state that the rows assume. The selection comes first because it needs the
  // Select tool; the pencil and kind 1 are chosen after it and must leave it in place.
  session.Key('S', 0);
  session.PointerMove({2, 2}, false);
  session.PointerDown({2, 2}, false);
  session.PointerMove({5, 4}, false);
  session.PointerUp({5, 4}, false);
  session.Key('B', 0);
  session.Key('1', 0);
  c.steps(session);
  EXPECT_EQ(RectText(session.Selection()), c.selection);
  EXPECT_EQ(session.Level(), c.level);
  EXPECT_EQ(session.Kind(), c.kind);
  EXPECT_STREQ(ToolSpecs()[session.CurrentTool()].name, c.tool);
  EXPECT_EQ(session.Dragging(), c.dragging);
  EXPECT_EQ(session.Floating(), c.floating);
  // A drag may rightly show a preview, so only a finished case must have none.
  if (!c.dragging) {
    EXPECT_EQ(session.Preview(), nullptr);
  }
  EXPECT_EQ(demo.edits.UndoName(), c.undoName);
}

INSTANTIATE_TEST_SUITE_P(Order, EditSessionKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

}  // namespace
