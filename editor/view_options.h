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
// (it has no resize border); each choice is kept in the preferences.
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
  void ApplyZoom(int zoom);
  void OnWheel(wxMouseEvent& event);

  MirkFrame& frame;
  wxMenu& menu;
  MirkMap& map;
  MirkSelWnd& selWnd;
  MirkTileset& tileset;
  Preferences& prefs;
};
