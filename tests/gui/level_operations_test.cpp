// The Level menu's operations on whole levels, each one step of the history.
#include <cstring>
#include <functional>
#include <memory>

#include <wx/menu.h>

#include "editor/level_number_dlg.h"
#include "editor/main_frame.h"
#include "gui_support.h"
#include "saving_support.h"

namespace {

// Answers the level number dialog with level `level` (an index; -1 cancels) and keeps what it
// asked.
class ExpectLevelNumber : public wxExpectModalBase<LevelNumberDlg, ExpectLevelNumber> {
 public:
  ExpectLevelNumber(int level, wxString* title, wxString* prompt) : level_(level), title_(title), prompt_(prompt) {}

 protected:
  int OnInvoked(LevelNumberDlg* dialog) const override {
    *title_ = dialog->GetTitle();
    *prompt_ = dialog->Prompt();
    if (level_ < 0) return wxID_CANCEL;
    dialog->SetLevel(level_);
    return wxID_OK;
  }

 private:
  int level_;
  wxString* title_;
  wxString* prompt_;
};

LevelRecord ClearedRecord() {
  LevelRecord record;
  std::memset(&record, 0, sizeof record);
  record.groupCount = 1;
  record.singleY = 1;
  return record;
}

struct OperationCase {
  const char* name;
  int id;
  int shown;   // the level shown when the operation is chosen
  int target;  // the level answered in the dialog; -1: no dialog
  const char* title;
  const char* prompt;
  // Where each level's record comes from afterwards: an index of the levels before, or -1 for a
  // cleared record.
  std::function<int(int level)> source;
  int shownAfter;
  int shownAfterUndo;  // the level the user was on, when the step changed it
  const char* undoLabel;
};

class LevelOperationTest : public EditorTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(LevelOperationTest, ChangesTheRecordsAsOneStepThatUndoRestoresExactly) {
  const OperationCase& c = GetParam();
  LoadGeneratedRom(5);
  const auto before = std::make_unique<LevelSet>(App().Document().Levels());
  Frame().SetLevel(c.shown, false);

  wxString title, prompt;
  if (c.target >= 0) {
    wxTEST_DIALOG(SendCommand(c.id), ExpectLevelNumber(c.target, &title, &prompt));
    EXPECT_EQ(title, wxString(c.title));
    EXPECT_EQ(prompt, c.prompt);
  } else {
    SendCommand(c.id);
  }
  for (int level = 0; level < kLevelCount; ++level) {
    const int from = c.source(level);
    const LevelRecord expected = from < 0 ? ClearedRecord() : before->Level(from);
    EXPECT_EQ(std::memcmp(&App().Document().Levels().Level(level), &expected, kLevelRecordSize), 0) << level;
  }
  EXPECT_EQ(Frame().CurrentLevel(), c.shownAfter);
  EXPECT_TRUE(App().Document().IsModified());
  EXPECT_EQ(Frame().GetTitle(), "*Mirk Toller");
  EXPECT_EQ(Frame().GetMenuBar()->GetLabel(kIdUndo), c.undoLabel);

  const auto after = std::make_unique<LevelSet>(App().Document().Levels());

  SendCommand(kIdUndo);
  EXPECT_EQ(std::memcmp(App().Document().Levels().Record(0), before->Record(0), kLevelSetSize), 0);
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_FALSE(App().Document().CanUndo()) << "one step";
  EXPECT_EQ(Frame().CurrentLevel(), c.shownAfterUndo);

  // Redone from elsewhere, it shows where the level went, as the operation did.
  Frame().SetLevel(20, false);
  SendCommand(kIdRedo);
  EXPECT_EQ(std::memcmp(App().Document().Levels().Record(0), after->Record(0), kLevelSetSize), 0);
  EXPECT_EQ(Frame().CurrentLevel(), c.shownAfter);
  Frame().SetLevel(20, false);
  SendCommand(kIdUndo);
  EXPECT_EQ(Frame().CurrentLevel(), c.shownAfterUndo);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LevelOperationTest,
    testing::Values(
        OperationCase{"CopyOver", kIdCopyLevel, 2, 7, "Copy Level To", "Copy level 3 over level:",
                      [](int l) { return l == 7 ? 2 : l; }, 7, 7, "&Undo Copy Level\tCtrl+Z"},
        OperationCase{"Swap", kIdSwapLevels, 2, 7, "Swap With", "Swap level 3 with level:",
                      [](int l) { return l == 7 ? 2 : l == 2 ? 7 : l; }, 7, 2, "&Undo Swap Levels\tCtrl+Z"},
        OperationCase{"MoveLater", kIdMoveLevel, 2, 7, "Move To", "Move level 3 to place:",
                      [](int l) { return l == 7 ? 2 : (l >= 2 && l < 7) ? l + 1 : l; }, 7, 2,
                      "&Undo Move Level\tCtrl+Z"},
        OperationCase{"MoveEarlier", kIdMoveLevel, 49, 0, "Move To", "Move level 50 to place:",
                      [](int l) { return l == 0 ? 49 : l - 1; }, 0, 49, "&Undo Move Level\tCtrl+Z"},
        OperationCase{"Clear", kIdClearLevel, 4, -1, "", "", [](int l) { return l == 4 ? -1 : l; }, 4, 4,
                      "&Undo Clear Level\tCtrl+Z"}),
    [](const testing::TestParamInfo<OperationCase>& p) { return std::string(p.param.name); });

using LevelOperationEdgeTest = EditorTest;

// Cancelled, or aimed at the level itself: no change and no step.
TEST_F(LevelOperationEdgeTest, CancelledOrOntoItselfLeavesNoStep) {
  LoadGeneratedRom(5);
  Frame().SetLevel(3, false);
  wxString title, prompt;
  for (int id : {kIdCopyLevel, kIdSwapLevels, kIdMoveLevel}) {
    wxTEST_DIALOG(SendCommand(id), ExpectLevelNumber(-1, &title, &prompt));
    wxTEST_DIALOG(SendCommand(id), ExpectLevelNumber(3, &title, &prompt));
  }
  EXPECT_FALSE(App().Document().CanUndo());
  EXPECT_FALSE(App().Document().IsModified());
  EXPECT_EQ(Frame().CurrentLevel(), 3);

  RestartEditor();
  for (int id : {kIdCopyLevel, kIdSwapLevels, kIdMoveLevel, kIdClearLevel}) SendCommand(id);  // no ROM: nothing asked
}

// Types into the level number dialog and answers OK, as a user who presses Enter would; keeps the
// number the field offered at first and whether OK was enabled.
class TypeLevelNumber : public wxExpectModalBase<LevelNumberDlg, TypeLevelNumber> {
 public:
  TypeLevelNumber(const wxString& text, wxString* offered, bool* accepted)
      : text_(text), offered_(offered), accepted_(accepted) {}

 protected:
  int OnInvoked(LevelNumberDlg* dialog) const override {
    *offered_ = dialog->Text();
    dialog->EnterText(text_);
    *accepted_ = dialog->CanAccept();
    return wxID_OK;
  }

 private:
  wxString text_;
  wxString* offered_;
  bool* accepted_;
};

TEST_F(LevelOperationEdgeTest, OnlyALevelNumberFromOneToFiftyIsTaken) {
  LoadGeneratedRom(5);
  const auto before = std::make_unique<LevelSet>(App().Document().Levels());
  Frame().SetLevel(3, false);
  for (const char* text : {"", "  ", "abc", "0", "51", "999", "-4", "+4", "4x", "4.0", "99999999999999999999"}) {
    wxString offered;
    bool accepted = true;
    for (int id : {kIdCopyLevel, kIdSwapLevels, kIdMoveLevel}) {
      wxTEST_DIALOG(SendCommand(id), TypeLevelNumber(text, &offered, &accepted));
      EXPECT_FALSE(accepted) << "OK is disabled for \"" << text << "\"";
      EXPECT_EQ(offered, "5") << "the next level is offered";
    }
  }
  EXPECT_FALSE(App().Document().CanUndo()) << "a field without a level number does nothing";
  EXPECT_EQ(std::memcmp(App().Document().Levels().Record(0), before->Record(0), kLevelSetSize), 0);

  wxString offered;
  bool accepted = false;
  wxTEST_DIALOG(SendCommand(kIdCopyLevel), TypeLevelNumber(" 50 ", &offered, &accepted));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(std::memcmp(&App().Document().Levels().Level(49), &before->Level(3), kLevelRecordSize), 0);
  EXPECT_EQ(Frame().CurrentLevel(), 49);
  // From the last level the one before it is offered.
  wxTEST_DIALOG(SendCommand(kIdSwapLevels), TypeLevelNumber("1", &offered, &accepted));
  EXPECT_EQ(offered, "49");
  EXPECT_TRUE(accepted);
  EXPECT_EQ(std::memcmp(&App().Document().Levels().Level(0), &before->Level(3), kLevelRecordSize), 0);
}

}  // namespace
