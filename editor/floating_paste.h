#pragma once

#include "editor/map_tool.h"
#include "level/cell_edits.h"

class MirkMap;

// Edit > Paste: the block from the clipboard floats over the level shown, its top left cell at
// the pointer's cell, drawn exactly as it would land (the map view's preview, with its change
// in bits on the budget line), until a left click places it as one step, "Paste". Esc drops
// it; X and Y flip it horizontally and vertically while it floats. While it floats it takes the
// place of the current tool (Esc reaches it as a tool that is busy), which comes back once the block is placed or dropped.
class FloatingPaste : public MapTool {
 public:
  explicit FloatingPaste(MirkMap& map);

  // Floats `block` at the pointer's cell when the pointer is over the map, else at the
  // keyboard cell cursor (Space or Enter places it there).
  void Start(const CellBlock& block);
  bool Floating() const { return floating; }
  const CellBlock& Block() const { return block; }

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  // Off the map the block is not drawn, but it goes on floating.
  void Leave() override;
  bool Key(int keyCode, int modifiers) override;
  bool Busy() const override { return floating; }

 private:
  void ShowAt(CellPoint cell);
  // Ends the float; the tool it replaced comes back once the event under way is over (the map
  // view still holds this one while it handles a press).
  void Finish();

  MirkMap& map;
  CellBlock block;
  CellPoint at{};
  bool floating = false;
  MapTool* replaced = nullptr;  // the tool current before the paste
};
