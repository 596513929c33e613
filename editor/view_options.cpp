#include "editor/view_options.h"

#include <wx/menu.h>
#include <wx/sizer.h>

#include "editor/main_frame.h"
#include "editor/map_view.h"
#include "editor/preferences.h"
#include "editor/tile_views.h"

ViewOptions::ViewOptions(MirkFrame& frame_, wxMenu& viewMenu, MirkMap& map_, MirkSelWnd& selWnd_,
                         MirkTileset& tileset_, Preferences& prefs_)
    : frame(frame_), menu(viewMenu), map(map_), selWnd(selWnd_), tileset(tileset_), prefs(prefs_) {
  map.Bind(wxEVT_MOUSEWHEEL, &ViewOptions::OnWheel, this);
}

ViewOptions::~ViewOptions() { map.Unbind(wxEVT_MOUSEWHEEL, &ViewOptions::OnWheel, this); }

int ViewOptions::Zoom() const { return map.Zoom(); }

void ViewOptions::Restore() {
  ApplyZoom(prefs.zoom);
  map.ShowGrid(prefs.showGrid != 0);
  map.ShowHiddenTiles(prefs.showHiddenTiles != 0);
  menu.Check(kIdShowGrid, map.GridShown());
  menu.Check(kIdShowHiddenTiles, map.HiddenTilesShown());
}

void ViewOptions::OnCommand(int id) {
  switch (id) {
    case kIdZoomIn:
      SetZoom(Zoom() + 1);
      break;
    case kIdZoomOut:
      SetZoom(Zoom() - 1);
      break;
    case kIdActualSize:
      SetZoom(1);
      break;
    case kIdShowGrid:
      map.ShowGrid(menu.IsChecked(kIdShowGrid));
      prefs.SetShowGrid(map.GridShown() ? 1 : 0);
      break;
    case kIdShowHiddenTiles:
      map.ShowHiddenTiles(menu.IsChecked(kIdShowHiddenTiles));
      prefs.SetShowHiddenTiles(map.HiddenTilesShown() ? 1 : 0);
      break;
    default:
      break;
  }
}

void ViewOptions::SetZoom(int zoom) {
  const int before = Zoom();
  ApplyZoom(zoom);
  if (Zoom() != before) prefs.SetZoom(Zoom());
}

void ViewOptions::ApplyZoom(int zoom) {
  map.SetZoom(zoom);  // clamps
  const int shown = map.Zoom();
  selWnd.SetZoom(shown);
  tileset.SetZoom(shown);
  // The window has no resize border: it takes the size its contents need, larger or smaller.
  frame.GetSizer()->Fit(&frame);
  frame.Layout();
}

// Ctrl+wheel zooms, one step a notch; the wheel alone is the toolkit's.
void ViewOptions::OnWheel(wxMouseEvent& event) {
  if (!event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0) {
    event.Skip();
    return;
  }
  SetZoom(Zoom() + (event.GetWheelRotation() > 0 ? 1 : -1));
}
