#include "editor/tile_views.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "document/level_document.h"
#include "editor/mirk_app.h"
#include "editor/tile_sheet.h"
#include "render/tile_pixels.h"

namespace {

void FillWithWorkspace(wxDC& dc) {
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
  dc.Clear();
  dc.SetBackground(wxNullBrush);
}

// The client area for `blocks` blocks side by side at `zoom`; the sizer keeps its exact size.
void SizeForBlocks(wxWindow* window, int blocks, int zoom) {
  window->SetClientSize(zoom * kZoomedBlockSize * blocks, zoom * kZoomedBlockSize);
  window->SetMinSize(window->GetSize());
  window->Refresh(false);
}

}  // namespace

wxBEGIN_EVENT_TABLE(MirkTileset, wxWindow)
  EVT_PAINT(MirkTileset::OnPaint)
  EVT_LEFT_DOWN(MirkTileset::OnPick)
  EVT_RIGHT_DOWN(MirkTileset::OnPick)
wxEND_EVENT_TABLE()

MirkTileset::MirkTileset(wxWindow* parent, wxWindowID id, const wxSize& size,
                         const LevelDocument& document_, const TileSheet& tiles_)
    : wxWindow(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER), document(document_), tiles(tiles_) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetClientSize(kZoomedBlockSize * kCellKinds, kZoomedBlockSize);
  SetMinSize(GetSize());
}

void MirkTileset::SetZoom(int value) {
  zoom = value;
  SizeForBlocks(this, kCellKinds, zoom);
}

void MirkTileset::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (document.IsOpen()) {
    for (int kind = 0; kind < kCellKinds; ++kind) tiles.DrawScaledBlock(kind, dc, kind, 0, kBlockZoom * zoom);
  } else {
    FillWithWorkspace(dc);
  }
}

void MirkTileset::OnPick(wxMouseEvent& event) {
  // Only the horizontal position counts; anything outside the ten blocks picks kind 0.
  int kind = event.GetPosition().x / (zoom * kZoomedBlockSize);
  if (kind < 0 || kind > kCellKinds - 1) kind = 0;
  wxGetApp().SetCurrentTile(kind);
}

wxBEGIN_EVENT_TABLE(MirkSelWnd, wxWindow)
  EVT_PAINT(MirkSelWnd::OnPaint)
wxEND_EVENT_TABLE()

MirkSelWnd::MirkSelWnd(wxWindow* parent, wxWindowID id, const wxSize& size,
                       const LevelDocument& document_, const TileSheet& tiles_)
    : wxWindow(parent, id, wxDefaultPosition, size, wxSUNKEN_BORDER), document(document_), tiles(tiles_) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetClientSize(kZoomedBlockSize, kZoomedBlockSize);
  SetMinSize(GetSize());
}

void MirkSelWnd::SetTile(int32_t kind) {
  tile = kind;
  Refresh(false);
}

void MirkSelWnd::SetZoom(int value) {
  zoom = value;
  SizeForBlocks(this, 1, zoom);
}

void MirkSelWnd::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  if (document.IsOpen()) {
    tiles.DrawScaledBlock(tile, dc, 0, 0, kBlockZoom * zoom);
  } else {
    FillWithWorkspace(dc);
  }
}
