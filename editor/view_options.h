#pragma once

#include <wx/event.h>

class MirkFrame;
class MirkMap;
class MirkSelWnd;
class MirkTileset;
class wxMenu;
class wxMouseEvent;
struct Preferences;

// The View menu's zoom, grid and hidden tiles: the scale of the map view, the tile picker and the
// current-tile view (1x to 4x, every pixel repeated), the map view's grid lines and its sprites
// seen through. Ctrl+wheel over the map view zooms too. The main window grows or shrinks to fit
// (it has no resize border), but never past the work area of its display: the zoom stops at the
// largest that fits (Zoom In greys out there, and the status line says why), and the window is
// moved back onto the work area. Each choice is kept in the preferences.
class ViewOptions : public wxEvtHandler {
 public:
  ViewOptions(MirkFrame& frame, wxMenu& viewMenu, MirkMap& map, MirkSelWnd& selWnd, MirkTileset& tileset,
              Preferences& prefs);
  ~ViewOptions() override;
  ViewOptions(const ViewOptions&) = delete;
  ViewOptions& operator=(const ViewOptions&) = delete;

  // Shows the views as the preferences (just read) say, without changing them.
  void Restore();
  // A View menu command: Zoom In, Zoom Out, Actual Size, Show Grid, Show Hidden Tiles.
  void OnCommand(int id);
  // The scale, clamped to 1 to 4, kept in the preferences when it changes.
  void SetZoom(int zoom);
  int Zoom() const;

 private:
  // Shows the largest zoom up to `zoom` that fits on the display; returns it.
  int ApplyZoom(int zoom);
  // The views at `zoom`, without fitting the window.
  void ZoomViews(int zoom);
  // Whether the main window, with the views at `zoom`, fits into its display's work area.
  bool Fits(int zoom);
  void KeepOnScreen();
  void OnWheel(wxMouseEvent& event);

  MirkFrame& frame;
  wxMenu& menu;
  MirkMap& map;
  MirkSelWnd& selWnd;
  MirkTileset& tileset;
  Preferences& prefs;
  bool largerFits = true;  // Zoom In would still fit on the display
};
