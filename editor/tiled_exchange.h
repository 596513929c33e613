#pragma once

#include <wx/string.h>

class LevelDocument;
class wxWindow;

// Level > Export to Tiled… and Import from Tiled…: the shown level as a Tiled map (with the
// tileset "cells.tsx" and its picture "cells.png" beside it) and a map as Tiled saves it back
// into the level. The file selectors and the "Error" boxes have `parent` as their parent.
class TiledExchange {
 public:
  TiledExchange(LevelDocument& document_, wxWindow* parent_) : document(document_), parent(parent_) {}

  // Asks for the map's name and writes the map, the tileset and the picture, all of them or
  // none. 0 when written; 1 without a ROM, when cancelled or when a file could not be written.
  int ExportLevel(int level);
  // What the last export told the status line of (empty before one).
  const wxString& Told() const { return told; }
  // Asks for a map and reads it into level `level` as one step "Import from Tiled". 0 when the
  // level was imported; 1 without a ROM, when cancelled or when the map is refused (the box
  // names the map and the reason, and the level is left as it was).
  int ImportLevel(int level);

 private:
  LevelDocument& document;
  wxWindow* parent;
  wxString told;
};
