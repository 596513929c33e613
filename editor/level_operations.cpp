#include "editor/level_operations.h"

#include "document/level_document.h"
#include "editor/level_number_dlg.h"
#include "editor/main_frame.h"

namespace {

struct TargetQuestion {
  const wchar_t* title;
  const char* prompt;  // filled with the shown level's number
};

TargetQuestion QuestionFor(LevelOpKind kind) {
  switch (kind) {
    case LevelOpKind::Copy:
      return {L"Copy Level To", "Copy level %d over level:"};
    case LevelOpKind::Swap:
      return {L"Swap With", "Swap level %d with level:"};
    case LevelOpKind::Move:
    case LevelOpKind::Clear:
      break;
  }
  return {L"Move To", "Move level %d to place:"};
}

}  // namespace

int LevelOperations::AskTargetLevel(LevelOpKind kind, int shown) {
  const TargetQuestion question = QuestionFor(kind);
  // The field offers the next level (the one before for the last): an operation onto the level
  // itself would do nothing.
  const int offered = shown + 1 < kLevelCount ? shown + 1 : shown - 1;
  LevelNumberDlg dialog(&frame, question.title, wxString::Format(question.prompt, shown + 1), offered);
  return dialog.ShowModal() == wxID_OK ? dialog.Level() : -1;  // -1 also for a field without a level
}

int LevelOperations::Apply(LevelOpKind kind) {
  if (!document.IsOpen()) return 1;
  const int shown = frame.CurrentLevel();
  int target = shown;
  if (kind != LevelOpKind::Clear) {
    target = AskTargetLevel(kind, shown);
    if (target < 0) return 1;
  }
  // The level the user was looking at is followed to where it went.
  const int show = document.ApplyLevelOp(kind, shown, target);
  if (show < 0) return 1;
  frame.SetLevel(show, true);
  return 0;
}
