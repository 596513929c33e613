#pragma once

// A tool of the map view: what the left button (and Space or Enter at the keyboard cursor) does
// to the level shown. The view turns its pointer events into cells and hands them to the current
// tool; the tool works on the level only through its ToolContext. The shape of Tiled's
// AbstractTool.
//
// A floating paste fits the same mould: it floats its cells on every Move (with or without the
// button held), places them on Press, and drops them on Cancel.

#include "level/cell_edits.h"

// What came with a pointer event or a key.
struct ToolInput {
  bool shift = false;
  bool buttonHeld = false;  // the left button is down (a drag); false for a plain pointer move
  bool fromKeys = false;    // the keyboard cell cursor moved, or Space or Enter was pressed there
};

class MapTool {
 public:
  virtual ~MapTool() = default;

  // The left button went down on `cell`; the view holds the mouse until Release or Cancel.
  virtual void Press(CellPoint cell, const ToolInput& input) = 0;
  // The pointer, or the keyboard cell cursor, entered another cell (cells off the level come
  // too: a captured drag reaches beyond the window).
  virtual void Move(CellPoint cell, const ToolInput& input) = 0;
  // The left button went up on `cell`.
  virtual void Release(CellPoint cell, const ToolInput& input) = 0;
  // Space or Enter at the keyboard cell cursor: a click there, unless the tool says otherwise.
  virtual void PressKey(CellPoint cell, const ToolInput& input) {
    Press(cell, input);
    Release(cell, input);
  }
  // Ends whatever is under way: a drag stops (what it painted stays), a preview goes. The view
  // calls it on a right press, a lost mouse capture, a change of level, Esc, and when another
  // tool is chosen.
  virtual void Cancel() = 0;
  // The pointer left the view without a drag.
  virtual void Leave() { Cancel(); }
  // A key the key map offers the tool before the keys every tool shares; true when the tool
  // used it.
  virtual bool Key(int /*keyCode*/, int /*modifiers*/) { return false; }
  // A drag or a preview is under way: Esc then cancels it rather than clearing the selection.
  virtual bool Busy() const = 0;
  // Another ROM is loaded: what the tool remembers of the levels (a last cell painted) is gone.
  virtual void ForgetLevels() {}
};
