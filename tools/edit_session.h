#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "document/cell_painting.h"
#include "level/cell_edits.h"
#include "level/level_ops.h"
#include "tools/floating_paste.h"
#include "tools/map_tool.h"
#include "tools/tool_context.h"

class LevelEdits;

// The map view without a toolkit, for a front end that draws it itself (the browser page): the
// level shown, the current kind and tool (the rows of ToolSpecs() and the floating paste), the
// selection, the keyboard cell cursor, the pointer's cell and the preview floating over the
// level, over the levels being edited. The front end turns its pointer events into cells and its
// keys into tool_keys.h's codes, and draws ShownKinds() with the frames; every decision is made
// here, as the editor's map view and key map make it.
class EditSession : public ToolContext {
 public:
  explicit EditSession(LevelEdits& edits);
  ~EditSession() override;
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  // --- The view ---
  // Shows level `index` (clamped to the levels); another level ends what the tool has under way.
  void ShowLevel(int index);
  void SetKind(int newKind);
  std::size_t CurrentTool() const { return current; }
  // Makes row `index` of ToolSpecs() the current tool; a floating paste is dropped.
  void ChooseTool(std::size_t index);
  bool Floating() const { return paste.Floating(); }
  bool Dragging() const { return dragging; }
  bool CursorShown() const { return cursorShown; }
  // The cells framed while a rectangle, a line or a paste floats; empty otherwise.
  const CellRect& PreviewOutline() const { return outline; }
  // What the level would show with the preview landed, or the level as it stands.
  LevelGrid ShownKinds() const;
  const PaintPreview* Preview() const { return hasPreview ? &preview : nullptr; }
  // The budget line for the level shown, with what a floating preview would change
  // ("… · +37 bits"), and whether the levels (with the preview landed) fit.
  std::string BudgetText();
  bool Fits();
  // What the user should be told once (an eighth group sprite gave way), then nothing.
  std::string TakeNews();

  // --- The pointer, in cells (a held button's cells beyond the level come too) ---
  void PointerDown(CellPoint cell, bool shift);
  void PointerMove(CellPoint cell, bool shift);
  void PointerUp(CellPoint cell, bool shift);
  // The pointer left the view with no button held.
  void PointerLeave();
  // The system took the pointer from a drag (the toolkit's capture lost, the browser's pointer
  // cancelled): the drag stops, what it painted stays, a preview goes.
  void PointerLost();
  // The right button picks the kind of the cell under it.
  void RightDown(CellPoint cell);

  // --- Keys ---
  // Esc, the tool's own keys, the tool letters, the arrows (Shift: the selection grows), Space
  // and Enter at the cursor (Shift: the pencil's line), Delete, the digits and the level keys
  // (Page Up, Page Down, Home, End), decided in the order of the editor's key map. True when
  // the key was taken.
  bool Key(int keyCode, int modifiers);

  // --- Edit ---
  // Undo and Redo of one step; they show the level the step is seen on. What the tool has under
  // way (a drag, a floating paste) goes on unless another level comes. False: nothing to do.
  bool Undo();
  bool Redo();
  // The selection's cells as text in `mirk dump`'s form; empty when nothing is selected.
  std::string CopyText() const;
  // CopyText, and the selection filled with kind 0 as one step, "Cut".
  std::string Cut();
  // Floats the block of `text` over the level (as Edit > Paste does); "" when it floats, else
  // why the text is no block.
  std::string Paste(const std::string& text);
  void SelectAll();
  // Replace Kind: `from` becomes `to` in the selection, the level shown or (allLevels) all 50,
  // one step; returns the cells changed. CountReplace tells it before.
  enum class Scope { Selection, ShownLevel, AllLevels };
  int ReplaceKind(int from, int to, Scope scope);
  ReplaceCount CountReplace(int from, int to, Scope scope);
  // A level operation, one step; shows the level that now holds what `from` held.
  int ApplyLevelOp(LevelOpKind kind, int from, int to);

  // --- ToolContext ---
  int Level() const override { return level; }
  LevelGrid Shown() const override;
  int Kind() const override { return kind; }
  PaintOutcome Apply(const CellPaints& paints, const std::string& stepName) override;
  void BeginStep(const std::string& name) override;
  void EndStep() override;
  bool InStep() const override;
  void ShowPreview(const CellPaints& paints, const CellRect& previewOutline = CellRect{}) override;
  void ClearPreview() override;
  bool PreviewShown() const override { return hasPreview; }
  const CellRect& Selection() const override { return selection; }
  void SetSelection(const CellRect& rect) override;
  CellPoint PointerCell() const override { return pointer; }
  CellPoint Cursor() const override { return cursor; }

 private:
  MapTool& Tool() { return paste.Floating() ? static_cast<MapTool&>(paste) : *tools[current]; }
  // Ends what the tool has under way: a drag stops, a preview goes.
  void CancelTool();
  // Once the outermost step has ended, an eighth group sprite that gave way is told.
  void SayNews();
  // The levels changed under the view (undo, redo, Replace Kind, a level operation) and level
  // `index` is shown: another level ends what the tool has under way, the same one keeps it.
  void ShowChanged(int index);
  void MoveCursor(int dx, int dy, bool growSelection);
  void PressAtCursor(bool shift);
  bool ToolKey(int keyCode, int modifiers);
  bool ViewKey(int keyCode, int modifiers);
  const CellRect* ScopeRect(Scope scope) const;

  LevelEdits& edits;
  std::vector<std::unique_ptr<MapTool>> tools;
  FloatingPaste paste;
  std::size_t current = 0;
  int level = 0;
  int kind = 0;
  CellRect selection{};
  CellPoint selectionAnchor{};
  bool anchored = false;  // Shift+arrows grow the selection from selectionAnchor
  CellPoint cursor{};
  bool cursorShown = false;
  CellPoint pointer{-1, -1};
  bool dragging = false;
  bool hasPreview = false;
  CellPaints previewPaints;  // counted again when the level under them changes
  PaintPreview preview;
  CellRect outline{};
  bool gaveWayUntold = false;
  std::string news;
};
