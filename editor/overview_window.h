#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "level/level_set.h"
#include "render/level_overview.h"
#include "rom/rom_read.h"

class LevelDocument;
class MirkFrame;
class wxCloseEvent;
class wxMouseEvent;
class wxPaintEvent;

// The overview's drawing: the 50 levels as thumbnails (the map view reduced four times, as
// mirk render --all draws them) in rows of five, each with its number and the bits it takes, the level shown in the main window
// framed. A click on a thumbnail shows that level in the main window.
class MirkOverviewCanvas : public wxScrolledCanvas {
 public:
  static constexpr int kPerRow = kDefaultOverviewColumns;  // thumbnails in a row
  static constexpr int kGap = 12;        // between two places, and around them all
  static constexpr int kFrameWidth = 3;  // of the mark around the level shown
  static constexpr int kMarkRadius = 5;  // of the dot on a level with findings (View > Problems)

  MirkOverviewCanvas(wxWindow* parent, MirkFrame& owner, LevelDocument& document);

  // Draws again the thumbnails of the levels that changed since they were last drawn (all of
  // them when the tile graphics changed) and every label.
  void Follow();
  // Frames level `level`, the one the main window shows, and scrolls it into view.
  void SetShownLevel(int level);
  int ShownLevel() const { return shown; }
  // Scrolls as little as it takes to show the framed level's place whole.
  void ScrollToShown();

  // In the canvas's unscrolled coordinates: where level `level`'s thumbnail lies, and the level
  // of the thumbnail at `point` (-1 for none).
  wxRect ThumbnailRect(int level) const;
  int LevelAt(const wxPoint& point) const;
  // What is drawn for level `level`, for tests.
  wxImage ThumbnailImage(int level) const { return thumbnails[static_cast<std::size_t>(level)].ConvertToImage(); }
  const wxString& Label(int level) const { return labels[static_cast<std::size_t>(level)]; }
  // The levels with findings (View > Problems), which carry a dot in their thumbnail's corner.
  std::array<bool, kLevelCount> LevelsWithFindings() const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  int LabelHeight() const;
  // The grid of places: a thumbnail with its label under it, kGap between places and around them.
  OverviewLayout Layout() const;
  int PlaceWidth() const { return kThumbnailWidth; }
  int PlaceHeight() const { return kThumbnailHeight + LabelHeight(); }

  MirkFrame& owner;
  LevelDocument& document;
  std::array<wxBitmap, kLevelCount> thumbnails;
  std::array<wxString, kLevelCount> labels;
  // The levels and graphics as last drawn, to tell which thumbnails a change touched.
  std::unique_ptr<LevelSet> drawn;
  RomRegions drawnGraphics{};
  IndexedImage thumbnailSheet;  // the tile sheet of drawnGraphics, reduced as thumbnails are
  bool anyDrawn = false;
  int shown = 0;

  wxDECLARE_EVENT_TABLE();
};

// View > All Levels: the window of the overview. Closing it hides it; the main window destroys
// it with itself.
class MirkOverview : public wxFrame {
 public:
  MirkOverview(MirkFrame& owner, LevelDocument& document);

  MirkOverviewCanvas* Canvas() const { return canvas; }

 private:
  void OnClose(wxCloseEvent& event);

  MirkOverviewCanvas* canvas;

  wxDECLARE_EVENT_TABLE();
};
