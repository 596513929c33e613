// Any bytes as a run of the page's and the editor's editing events on the map view without a
// toolkit: pointer presses, moves and releases (cells off the level too), keys with modifiers,
// the clipboard, Replace Kind, level operations, undo, redo and saves. Whatever comes, every level
// keeps the sprite rules, what floats over the level keeps them too, and undoing every step then
// redoing every step gives back the levels exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "document/level_edits.h"
#include "level/level_grid.h"
#include "tools/edit_session.h"
#include "tools/tool_keys.h"

namespace {

// A failed check names its line, since the fuzzer's report of an abort does not.
void CheckAt(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "edit_session_fuzz.cpp:%d: check failed\n", line);
  std::abort();
}
#define Check(ok) CheckAt((ok), __LINE__)

// The keys the view takes, and some it does not.
constexpr int kKeys[] = {kKeyEnter, kKeyEscape, kKeySpace, kKeyDelete, kKeyEnd, kKeyHome, kKeyLeft, kKeyUp,
                         kKeyRight, kKeyDown, kKeyPageUp, kKeyPageDown, 'B', 'R', 'F', 'S', 'L', 'X', 'Y',
                         '0', '1', '5', '7', '8', '9', 'Q'};

// A level data region of about the Original layout's length: the budget the bits count against.
constexpr int32_t kRegionLength = 0x1580;

bool SameLevels(const LevelSet& a, const LevelSet& b) {
  for (int level = 0; level < kLevelCount; ++level) {
    if (std::memcmp(&a.Level(level), &b.Level(level), kLevelRecordSize) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto start = std::make_unique<LevelSet>();
  start->Reset();
  LevelEdits edits;
  edits.Load(*start, kRegionLength);
  EditSession session(edits);
  std::string clipboard;

  for (size_t at = 0; at + 4 <= size; at += 4) {
    const uint8_t op = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3];
    // Cells a little beyond the level on every side, as a captured drag brings them.
    const CellPoint cell{a % (kColumns + 8) - 4, b % (kRows + 8) - 4};
    const bool shift = (c & 1) != 0;
    switch (op % 14) {
      case 0: session.PointerDown(cell, shift); break;
      case 1: session.PointerMove(cell, shift); break;
      case 2: session.PointerUp(cell, shift); break;
      case 3: session.PointerLeave(); break;
      case 4: session.RightDown(cell); break;
      case 5: session.PointerLost(); break;
      case 6: case 7: session.Key(kKeys[a % (sizeof kKeys / sizeof kKeys[0])], c & 7); break;
      case 8: (a & 1) != 0 ? session.Undo() : session.Redo(); break;
      case 9: {
        const std::string text = (a & 1) != 0 ? session.Cut() : session.CopyText();
        if (!text.empty()) clipboard = text;
        break;
      }
      case 10: session.Paste(clipboard.empty() ? "8" : clipboard); break;
      case 11: session.ReplaceKind(a % kCellKinds, b % kCellKinds, static_cast<EditSession::Scope>(c % 3)); break;
      case 12: session.ApplyLevelOp(static_cast<LevelOpKind>(a % 4), b % kLevelCount, c % kLevelCount); break;
      case 13: {
        EncodedLevels encoded;
        if (edits.EncodeLevels(&encoded) && (a & 1) != 0) edits.MarkSaved();
        break;
      }
      default: break;
    }
    Check(session.Level() >= 0 && session.Level() < kLevelCount);
    Check(DescribeGridFault(session.Shown()).empty());
    Check(DescribeGridFault(session.ShownKinds()).empty());
    session.BudgetText();
  }
  session.PointerLost();
  session.Key(kKeyEscape, 0);
  for (int level = 0; level < kLevelCount; ++level) Check(DescribeGridFault(ShownGrid(edits.Levels(), level)).empty());

  // Every step done undone, then as many redone (the run may have left undone ones after them):
  // the levels as they were.
  const auto edited = std::make_unique<LevelSet>(edits.Levels());
  int steps = 0;
  while (session.Undo()) ++steps;
  for (int i = 0; i < steps; ++i) Check(session.Redo());
  Check(SameLevels(edits.Levels(), *edited));
  return 0;
}
