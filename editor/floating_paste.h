#pragma once

#include "tools/map_tool.h"
#include "level/cell_edits.h"

class MirkMap;
class ToolBox;

// Edit > Paste: the block from the clipboard floats over the level shown, its top left cell at
// the pointer's cell, drawn exactly as it would land (the map view's preview, with its change
// in bits on the budget line), until a left click places it as one step, "Paste". Esc drops
// it; X and Y flip it horizontally and vertically while it floats. While it floats it stands in
// for the chosen tool (ToolBox::Float), which comes back once the block is placed or dropped;
// choosing a tool drops it too.
class FloatingPaste : public MapTool {
 public:
  FloatingPaste(MirkMap& map, ToolBox& tools);

  // Floats `block` at the pointer's cell when the pointer is over the map view, else at the
  // keyboard cell cursor (the arrows carry it from there; Space or Enter places it).
  void Start(const CellBlock& block);
  bool Floating() const { return floating; }
  const CellBlock& Block() const { return block; }

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  // Off the map view the block is not drawn, but it goes on floating.
  void Leave() override;
  bool Key(int keyCode, int modifiers) override;
  bool Busy() const override { return floating; }

 private:
  void ShowAt(CellPoint cell);
  // Ends the float and gives the map view back to the chosen tool.
  void Finish();

  MirkMap& map;
  ToolBox& tools;
  CellBlock block;
  CellPoint at{};
  bool floating = false;
};
