#pragma once

#include <functional>

#include "level/cell_edits.h"
#include "tools/map_tool.h"
#include "tools/tool_context.h"

// Paste: a block of cells floats over the level shown, its top left cell at the pointer's cell,
// drawn exactly as it would land (the view's preview, with its change in bits), until a left
// click places it as one step, "Paste". Esc drops it; X and Y flip it horizontally and
// vertically while it floats. While it floats it stands in for the chosen tool, which comes back
// once the block is placed or dropped; choosing a tool drops it too.
class FloatingPaste : public MapTool {
 public:
  // `standIn` makes the paste the view's tool (what the chosen tool had under way is cancelled);
  // `giveBack` gives the view back to the chosen tool.
  FloatingPaste(ToolContext& context, std::function<void()> standIn, std::function<void()> giveBack);

  // Floats `block` at the pointer's cell when the pointer is over the view, else at the keyboard
  // cell cursor (the arrows carry it from there; Space or Enter places it).
  void Start(const CellBlock& block);
  bool Floating() const { return floating; }
  const CellBlock& Block() const { return block; }

  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  // Off the view the block is not drawn, but it goes on floating.
  void Leave() override;
  bool Key(int keyCode, int modifiers) override;
  bool Busy() const override { return floating; }

 private:
  void ShowAt(CellPoint cell);
  // Ends the float and gives the view back to the chosen tool.
  void Finish();

  ToolContext& context;
  std::function<void()> standIn;
  std::function<void()> giveBack;
  CellBlock block;
  CellPoint at{};
  bool floating = false;
};
