#pragma once

#include <string>

#include "level/cell_edits.h"

class wxWindow;

// The system clipboard's side of Cut, Copy and Paste. A block of cells travels as text in
// `mirk dump`'s form (one line per row, one digit per cell), so it goes from one editor window
// to another, into a text editor or a forum post, and back. What lies on the clipboard belongs
// to the system, not to one level: it outlives level changes and ROM loads. (On X11 the text
// lives while the program that put it there runs, unless a clipboard manager keeps it.)
class CellClipboard {
 public:
  // The largest block a paste takes: a whole level.
  static constexpr int kMaxWidth = kColumns;
  static constexpr int kMaxHeight = kRows;

  // Puts the block on the clipboard as text; false when the clipboard cannot be opened.
  static bool Put(const CellBlock& block);
  // Reads a block from the clipboard's text. Returns "" and fills *block, or says why there is
  // none: the line and column where the text stops being a block, or that there is no text.
  static std::string Get(CellBlock* block);
  // Get, telling the user in a "Cannot Paste" box over `parent` when there is no block.
  static bool Take(CellBlock* block, wxWindow* parent);
};
