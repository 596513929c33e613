#pragma once

#include "tools/map_tool.h"

// The gesture of the tools that span two cells (the rectangle, the line, the selection): a press
// sets the first, every move spans to the cell under the pointer, the release finishes. With
// `cornersByKeys`, the keyboard does the same: the first Space or Enter sets the first cell, the
// arrows span, the next Space or Enter finishes; pointer moves leave such a span alone. Esc (the
// view's Cancel) drops what is spanned. The shape of Aseprite's TwoPointsController.
class TwoPointDrag : public MapTool {
 public:
  void Press(CellPoint cell, const ToolInput& input) override;
  void Move(CellPoint cell, const ToolInput& input) override;
  void Release(CellPoint cell, const ToolInput& input) override;
  void PressKey(CellPoint cell, const ToolInput& input) override;
  void Cancel() override;
  void Leave() override {}  // a drag holds the mouse; a span by keys goes on off the view
  bool Busy() const override { return spanning; }

 protected:
  explicit TwoPointDrag(bool cornersByKeys_) : cornersByKeys(cornersByKeys_) {}

  // The span from `from` to `to` is shown, or finished; Drop takes back what Span showed.
  virtual void Span(CellPoint from, CellPoint to) = 0;
  virtual void Finish(CellPoint from, CellPoint to) = 0;
  virtual void Drop() {}

 private:
  const bool cornersByKeys;
  bool spanning = false;
  bool byKeys = false;  // the span was begun by Space or Enter
  CellPoint anchor;
};
