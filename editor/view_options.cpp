/*
 * Keeps the scale of three views, the window's size and place, the View menu's items and the
 * stored preferences in step. Menu commands and Ctrl+wheel go through SetZoom, which has ApplyZoom
 * find a scale the display can hold and then stores the result. Restore calls ApplyZoom directly,
 * so a small display does not overwrite the stored zoom. Fitting is measured by really rescaling
 * the views, so ApplyZoom sets the final scale after its last trial.
 */
#include "editor/view_options.h"

#include <algorithm>

#include <wx/display.h>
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
      // The toolkit has already flipped a check item when its command arrives, so the menu holds
      // the new state.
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
  const int shown = ApplyZoom(zoom);
  if (shown != before) prefs.SetZoom(shown);
  // Stopped by the screen, not by the largest zoom there is.
  if (zoom > shown || (zoom > before && shown < MirkMap::kMaxZoom && !largerFits)) {
    frame.ShowStatus(wxString::Format(L"Zoom In stops at %d\u00D7: the window would not fit on the screen at a "
                                      L"larger zoom",
                                      shown));
  }
}

int ViewOptions::ApplyZoom(int zoom) {
  // With 4 asked for and 2 the largest that fits, the loop tries 4, 3 and 2. The smallest zoom is
  // accepted untested, so there is always a scale to show.
  int shown = std::clamp(zoom, MirkMap::kMinZoom, MirkMap::kMaxZoom);
  while (shown > MirkMap::kMinZoom && !Fits(shown)) --shown;
  largerFits = shown < MirkMap::kMaxZoom && Fits(shown + 1);
  // The trial of shown + 1 may have left the views one step too large; this sets them back before
  // the window is fitted.
  ZoomViews(shown);
  menu.Enable(kIdZoomIn, largerFits);
  // The window has no resize border: it takes the size its contents need, larger or smaller.
  frame.GetSizer()->Fit(&frame);
  frame.Layout();
  KeepOnScreen();
  return shown;
}

void ViewOptions::ZoomViews(int zoom) {
  map.SetZoom(zoom);  // clamps
  // Reading the zoom back gives the other two views the same clamped scale as the map.
  const int shown = map.Zoom();
  selWnd.SetZoom(shown);
  tileset.SetZoom(shown);
}

// Leaves the views at `zoom`, whatever the answer; the caller must set the scale it wants
// afterwards.
bool ViewOptions::Fits(int zoom) {
  ZoomViews(zoom);
  // The size the contents need; the toolkit's own fit would quietly squeeze them to the display.
  const wxSize needed = frame.ClientToWindowSize(frame.GetSizer()->GetMinSize());
  const wxSize area = wxDisplay(&frame).GetClientArea().GetSize();
  return needed.x <= area.x && needed.y <= area.y;
}

void ViewOptions::KeepOnScreen() {
  const wxRect area = wxDisplay(&frame).GetClientArea();
  const wxRect window = frame.GetRect();
  wxPoint place = window.GetPosition();
  // GetRight() is the last column inside the area, hence the + 1: an area from 0 to 1919 and a
  // window 800 wide allow x up to 1120. The outer max wins when the window is wider than the area,
  // which keeps its left edge in view.
  place.x = std::max(area.x, std::min(place.x, area.GetRight() + 1 - window.width));
  place.y = std::max(area.y, std::min(place.y, area.GetBottom() + 1 - window.height));
  if (place != window.GetPosition()) frame.Move(place);
}

// Ctrl+wheel zooms, one step a notch; the wheel alone is the toolkit's.
void ViewOptions::OnWheel(wxMouseEvent& event) {
  if (!event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0) {
    event.Skip();
    return;
  }
  SetZoom(Zoom() + (event.GetWheelRotation() > 0 ? 1 : -1));
}
