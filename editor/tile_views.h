#pragma once

#include <cstdint>

#include <wx/window.h>

class LevelDocument;
class TileSheet;
class wxMouseEvent;
class wxPaintEvent;

// The tile picker: the ten blocks at 32 x 32 pixels side by side in kind order, or 2, 3 or 4
// times as large when zoomed, the current kind framed. A click with either button on a block
// makes its kind the current cell kind.
class MirkTileset : public wxWindow {
 public:
  MirkTileset(wxWindow* parent, wxWindowID id, const wxSize& size, const LevelDocument& document,
              const TileSheet& tiles);

  // Frames the block of `kind`, the current cell kind.
  void SetCurrent(int32_t kind);
  int32_t Current() const { return current; }
  // Draws the blocks `zoom` (1 to 4) times as large; the window takes the new size.
  void SetZoom(int zoom);

 private:
  const LevelDocument& document;
  const TileSheet& tiles;
  int32_t current = 0;
  int zoom = 1;

  // The block of `kind` in the window, at the zoom shown.
  wxRect BlockBounds(int32_t kind) const;
  void OnPaint(wxPaintEvent& event);
  void OnPick(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// The current-tile view: the block of the current cell kind at 32 x 32 pixels, or zoomed as the
// picker is.
class MirkSelWnd : public wxWindow {
 public:
  MirkSelWnd(wxWindow* parent, wxWindowID id, const wxSize& size, const LevelDocument& document,
             const TileSheet& tiles);

  // Shows `kind` (repainting also when it is the kind already shown).
  void SetTile(int32_t kind);
  int32_t Tile() const { return tile; }
  void SetZoom(int zoom);

 private:
  void OnPaint(wxPaintEvent& event);

  const LevelDocument& document;
  const TileSheet& tiles;
  int32_t tile = 0;
  int zoom = 1;

  wxDECLARE_EVENT_TABLE();
};
