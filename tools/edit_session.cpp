/*
 * Routes pointer and key events to the tool in charge: the floating paste while it floats,
 * otherwise the chosen tool. The tools answer through the ToolContext calls at the end, such as
 * Apply, ShowPreview and SetSelection, which change the levels, the preview or the selection. The
 * pointer handlers share the dragging flag, set by PointerDown and cleared by whatever ends the
 * drag. Undo, redo, Replace Kind and level operations pass through ShowChanged, which either ends
 * the tool's work or recounts its preview against the changed level.
 */
#include "tools/edit_session.h"

#include <algorithm>
#include <utility>

#include "document/level_edits.h"
#include "document/status_texts.h"
#include "tools/tool_keys.h"
#include "tools/tool_table.h"

namespace {

// The cursor's step for an arrow key, or false for another key.
bool ArrowStep(int keyCode, int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  switch (keyCode) {
    case kKeyLeft: *dx = -1; return true;
    case kKeyRight: *dx = 1; return true;
    case kKeyUp: *dy = -1; return true;
    case kKeyDown: *dy = 1; return true;
    default: return false;
  }
}

bool OnLevel(CellPoint cell) { return cell.x >= 0 && cell.x < kColumns && cell.y >= 0 && cell.y < kRows; }

ToolInput InputOf(bool shift, bool buttonHeld, bool fromKeys = false) {
  ToolInput input;
  input.shift = shift;
  input.buttonHeld = buttonHeld;
  input.fromKeys = fromKeys;
  return input;
}

}  // namespace

// tools is still empty while paste is constructed. That works because paste's constructor only
// stores the two callbacks, which first run from Start and Finish.
EditSession::EditSession(LevelEdits& edits_)
    : edits(edits_),
      paste(
          *this,
          [this] {
            // The chosen tool's drag or preview ends; the paste stands in for it.
            dragging = false;
            tools[current]->Cancel();
            ClearPreview();
          },
          [this] {
            dragging = false;
            ClearPreview();
          }) {
  for (const ToolSpec& row : ToolSpecs()) tools.push_back(row.make(*this));
}

EditSession::~EditSession() = default;

void EditSession::ShowLevel(int index) {
  index = std::clamp(index, 0, kLevelCount - 1);
  if (index != level) ShowChanged(index);
}

// Going to another level cancels first, while level still names the old one. That clears
// hasPreview, so the recount below serves only a change under the same level, such as an undo.
void EditSession::ShowChanged(int index) {
  // What the tool has under way goes on over the same level, counted on the level as it is now.
  if (index != level) CancelTool();
  level = index;
  if (hasPreview) preview = PreviewPaints(edits, level, previewPaints);
}

void EditSession::SetKind(int newKind) {
  if (newKind >= 0 && newKind < kCellKinds) kind = newKind;
}

void EditSession::ChooseTool(std::size_t index) {
  if (index >= tools.size() || (index == current && !paste.Floating())) return;
  // Taken before current changes, since Tool() would name the new tool afterwards. With a paste
  // floating it is the paste, which is why choosing the current tool again is let through: it
  // drops the paste.
  MapTool& old = Tool();
  current = index;
  dragging = false;
  old.Cancel();
  ClearPreview();
}

LevelGrid EditSession::Shown() const { return ShownGrid(edits.Levels(), level); }

LevelGrid EditSession::ShownKinds() const { return hasPreview ? preview.shown : Shown(); }

std::string EditSession::BudgetText() {
  if (!edits.IsOpen()) return {};
  std::string text = BudgetLineText(edits.Budget(level));
  if (hasPreview) text += " \u00B7 " + BitChangeText(preview.bitChange);
  return text;
}

// With a total of 990, a budget of 1000 and a preview adding 12 bits, 1002 does not fit; adding 10
// does.
bool EditSession::Fits() {
  const BudgetFigures figures = edits.Budget(level);
  return figures.total + (hasPreview ? preview.bitChange : 0) <= figures.budget;
}

std::string EditSession::TakeNews() { return std::exchange(news, std::string()); }

// --- The pointer ---

void EditSession::PointerDown(CellPoint cell, bool shift) {
  if (dragging) {
    // A press while a drag holds the pointer ends the drag, as a lost capture does.
    dragging = false;
    Tool().Cancel();
  }
  if (!edits.IsOpen()) return;
  // The keyboard goes on from the cell clicked; its frame shows again at the next key.
  cursorShown = false;
  if (OnLevel(cell)) cursor = cell;
  // Set before Press: a paste that lands clears it again through its giveBack callback, and the
  // matching PointerUp then does nothing. Setting it afterwards would leave a drag running for the
  // chosen tool.
  dragging = true;
  pointer = cell;
  Tool().Press(cell, InputOf(shift, true));
}

void EditSession::PointerMove(CellPoint cell, bool shift) {
  if (!edits.IsOpen() || cell == pointer) return;  // a cell counts once, when the pointer enters it
  pointer = cell;
  Tool().Move(cell, InputOf(shift, dragging));
}

void EditSession::PointerUp(CellPoint cell, bool shift) {
  if (!dragging) return;
  dragging = false;
  Tool().Release(cell, InputOf(shift, false));
}

void EditSession::PointerLeave() {
  if (dragging) return;  // the drag holds the pointer and goes on outside
  // Resetting the cell lets PointerMove count a return to the very cell just left.
  pointer = CellPoint{-1, -1};
  Tool().Leave();
}

void EditSession::PointerLost() {
  if (!dragging) return;
  dragging = false;
  Tool().Cancel();
}

void EditSession::RightDown(CellPoint cell) {
  if (dragging) {
    dragging = false;
    Tool().Cancel();
  }
  if (!edits.IsOpen() || !OnLevel(cell)) return;
  // Reads the stored level, so a floating preview does not affect the kind picked.
  SetKind(edits.Levels().GetCell(level, cell.x, cell.y));
}

// --- Keys ---

bool EditSession::Key(int keyCode, int modifiers) {
  return ToolKey(keyCode, modifiers) || ViewKey(keyCode, modifiers);
}

// The order decides: Escape first, then the tool's own keys, so a floating paste gets X and Y
// before they are looked up as tool letters. Modifiers other than Shift are refused only after the
// tool has seen them.
bool EditSession::ToolKey(int keyCode, int modifiers) {
  if (!edits.IsOpen()) return false;
  if (keyCode == kKeyEscape && modifiers == kModNone) {
    if (dragging || Tool().Busy()) {
      CancelTool();
    } else {
      SetSelection(CellRect{});
    }
    return true;
  }
  if (dragging) return false;  // the other keys wait for the button's release
  if (Tool().Key(keyCode, modifiers)) return true;
  if (modifiers != kModNone && modifiers != kModShift) return false;
  const bool shift = modifiers == kModShift;
  int dx = 0, dy = 0;
  if (ArrowStep(keyCode, &dx, &dy)) {
    MoveCursor(dx, dy, shift);
    return true;
  }
  if (keyCode == kKeySpace || keyCode == kKeyEnter) {
    PressAtCursor(shift);
    return true;
  }
  if (shift) return false;
  if (keyCode == kKeyDelete) {
    if (!selection.Empty()) Apply(RectanglePaints(selection, 0), "Delete");
    return true;
  }
  const int index = ToolIndexOfKey(keyCode);
  if (index < 0) return false;
  ChooseTool(static_cast<std::size_t>(index));
  return true;
}

// ToolKey returns false during a drag, so these keys still work then: a digit changes the kind,
// and Page Down to another level cancels the drag through ShowChanged.
bool EditSession::ViewKey(int keyCode, int modifiers) {
  if (modifiers != kModNone || !edits.IsOpen()) return false;
  if (keyCode >= '0' && keyCode <= '9') {
    SetKind(keyCode - '0');
    return true;
  }
  switch (keyCode) {
    case kKeyPageUp: ShowLevel(level - 1); return true;
    case kKeyPageDown: ShowLevel(level + 1); return true;
    case kKeyHome: ShowLevel(0); return true;
    case kKeyEnd: ShowLevel(kLevelCount - 1); return true;
    default: return false;
  }
}

void EditSession::MoveCursor(int dx, int dy, bool growSelection) {
  const CellPoint from = cursor;
  cursor.x = std::clamp(cursor.x + dx, 0, kColumns - 1);
  cursor.y = std::clamp(cursor.y + dy, 0, kRows - 1);
  cursorShown = true;
  if (growSelection) {
    const CellPoint anchor = anchored ? selectionAnchor : from;
    // SetSelection clears anchored, so the anchor is put back after it. From cursor (3, 2),
    // Shift+Right twice keeps the anchor (3, 2) and selects up to (4, 2), then up to (5, 2).
    SetSelection(CellRect::Spanning(anchor, cursor));
    selectionAnchor = anchor;
    anchored = true;
  } else {
    anchored = false;  // the next Shift+arrow grows a selection from here
    Tool().Move(cursor, InputOf(false, false, true));
  }
}

void EditSession::PressAtCursor(bool shift) {
  cursorShown = true;
  Tool().PressKey(cursor, InputOf(shift, false, true));
}

void EditSession::CancelTool() {
  dragging = false;
  Tool().Cancel();
  ClearPreview();
}

// --- Edit ---

// A drag goes on after an undo or redo (its step ended; the rest of it is another) and a paste
// keeps floating, unless another level comes.
bool EditSession::Undo() {
  const int shown = edits.Undo(level);
  if (shown < 0) return false;
  ShowChanged(shown);
  return true;
}

bool EditSession::Redo() {
  const int shown = edits.Redo(level);
  if (shown < 0) return false;
  ShowChanged(shown);
  return true;
}

std::string EditSession::CopyText() const {
  if (!edits.IsOpen() || selection.Empty()) return {};
  return BlockText(CopyBlock(Shown(), selection));
}

std::string EditSession::Cut() {
  // Copied before the fill, which would erase the cells. When the text is empty, no step is made.
  const std::string text = CopyText();
  if (!text.empty()) Apply(RectanglePaints(selection, 0), "Cut");
  return text;
}

std::string EditSession::Paste(const std::string& text) {
  if (!edits.IsOpen()) return "no ROM is open";
  CellBlock block;
  const std::string fault = ParseBlockText(text, kColumns, kRows, &block);
  if (!fault.empty()) return fault;
  paste.Start(block);
  return {};
}

void EditSession::SelectAll() {
  if (edits.IsOpen()) SetSelection(CellRect::Level());
}

// Null for an empty selection, so Scope::Selection with nothing selected acts just as ShownLevel
// does.
const CellRect* EditSession::ScopeRect(Scope scope) const {
  return scope == Scope::Selection && !selection.Empty() ? &selection : nullptr;
}

ReplaceCount EditSession::CountReplace(int from, int to, Scope scope) {
  // The leading :: reaches the free function, which the member of the same name would otherwise
  // hide. Level -1 stands for all levels.
  return ::CountReplace(edits, from, to, scope == Scope::AllLevels ? -1 : level, ScopeRect(scope));
}

int EditSession::ReplaceKind(int from, int to, Scope scope) {
  const int changed = ::ReplaceKind(edits, from, to, scope == Scope::AllLevels ? -1 : level, ScopeRect(scope));
  if (changed > 0) ShowChanged(level);
  return changed;
}

int EditSession::ApplyLevelOp(LevelOpKind opKind, int from, int to) {
  const int shown = edits.ApplyLevelOp(opKind, from, to);
  if (shown >= 0) ShowChanged(shown);
  return shown;
}

// --- ToolContext ---

PaintOutcome EditSession::Apply(const CellPaints& paints, const std::string& stepName) {
  ClearPreview();
  const PaintOutcome outcome = PaintCells(edits, level, paints, stepName);
  if (outcome.groupSpriteGaveWay) gaveWayUntold = true;
  SayNews();
  return outcome;
}

// Tells nothing while a step is open, so a drag of several Apply calls within one step gives one
// message, from EndStep.
void EditSession::SayNews() {
  if (!gaveWayUntold || edits.InStep()) return;
  gaveWayUntold = false;
  news = kGroupSpriteGaveWay;
}

void EditSession::BeginStep(const std::string& name) { edits.BeginStep(name); }

void EditSession::EndStep() {
  edits.EndStep();
  SayNews();
}

bool EditSession::InStep() const { return edits.InStep(); }

void EditSession::ShowPreview(const CellPaints& paints, const CellRect& previewOutline) {
  if (!edits.IsOpen()) return;
  outline = previewOutline;
  previewPaints = paints;
  preview = PreviewPaints(edits, level, paints);
  hasPreview = true;
}

// preview keeps its old value, so readers must check hasPreview first.
void EditSession::ClearPreview() {
  hasPreview = false;
  previewPaints.clear();
  outline = CellRect{};
}

void EditSession::SetSelection(const CellRect& rect) {
  selection = rect.OnLevel();
  anchored = false;
}
