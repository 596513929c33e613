/*
 * Draws every level as a labelled thumbnail in a scrolled grid and hands a click on one to the
 * main window. Follow compares the document with the copies kept from the last drawing, renders
 * only what differs into cached bitmaps and labels, and asks for a repaint. OnPaint renders no
 * level itself: it lays out that cache and adds the frames and dots. Painting, scrolling and hit
 * testing all take their positions from ThumbnailRect, in unscrolled coordinates, so they agree on
 * where a level lies.
 */
#include "editor/overview_window.h"

#include <cstring>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "document/level_bit_counts.h"
#include "document/level_document.h"
#include "editor/compare_view.h"
#include "editor/main_frame.h"
#include "editor/warning_colour.h"
#include "render/level_overview.h"
#include "render/level_picture.h"

namespace {

// The level's thumbnail as mirk render --all draws it.
wxBitmap Thumbnail(const LevelSet& levels, int level, const IndexedImage& thumbnailSheet) {
  const IndexedImage picture = LevelImage(levels, level, thumbnailSheet);
  std::vector<uint8_t> rgb = RgbPixels(picture);
  // The vector still owns the pixels and must outlive the image. The bitmap gets its own copy, so
  // both can go when the function returns.
  wxImage image(picture.width, picture.height, rgb.data(), true);  // borrowed pixels
  return wxBitmap(image);
}

}  // namespace

wxBEGIN_EVENT_TABLE(MirkOverviewCanvas, wxScrolledCanvas)
  EVT_PAINT(MirkOverviewCanvas::OnPaint)
  EVT_LEFT_DOWN(MirkOverviewCanvas::OnLeftDown)
wxEND_EVENT_TABLE()

MirkOverviewCanvas::MirkOverviewCanvas(wxWindow* parent, MirkFrame& owner_, LevelDocument& document_)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL),
      owner(owner_),
      document(document_),
      drawn(std::make_unique<LevelSet>()) {
  // wxAutoBufferedPaintDC in OnPaint requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const OverviewLayout layout = Layout();
  const wxSize virtualSize(layout.width + 2 * kGap, layout.height + 2 * kGap);
  SetVirtualSize(virtualSize);
  // No horizontal scrolling; vertically one scroll unit is 16 pixels, which ScrollToShown has to
  // round to.
  SetScrollRate(0, 16);
  // Five places wide, and as high as the screen allows.
  const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
  SetMinClientSize(wxSize(virtualSize.x, std::min(virtualSize.y, screenHeight * 3 / 4)));
  Follow();
}

// OnPaint starts the text 2 pixels below the thumbnail (GetBottom() is its last row, plus 3), so
// the 4 extra pixels leave 2 above the text and 2 below.
int MirkOverviewCanvas::LabelHeight() const { return GetCharHeight() + 4; }

OverviewLayout MirkOverviewCanvas::Layout() const {
  return OverviewLayout(kPerRow, PlaceWidth(), PlaceHeight(), kGap);
}

wxRect MirkOverviewCanvas::ThumbnailRect(int level) const {
  const OverviewLayout layout = Layout();
  return wxRect(kGap + layout.Left(level), kGap + layout.Top(level), kThumbnailWidth, kThumbnailHeight);
}

int MirkOverviewCanvas::LevelAt(const wxPoint& point) const {
  // The place of a level holds its label under the thumbnail; only the thumbnail takes a click.
  const int level = Layout().LevelAt(point.x - kGap, point.y - kGap);
  return level >= 0 && ThumbnailRect(level).Contains(point) ? level : -1;
}

// With no document open the cache is emptied once; clearing anyDrawn also makes the next open
// document count as new graphics, so every level is rendered again.
void MirkOverviewCanvas::Follow() {
  if (!document.IsOpen()) {
    if (anyDrawn) {
      thumbnails.fill(wxNullBitmap);
      labels.fill(wxString());
      anyDrawn = false;
      Refresh(false);
    }
    return;
  }
  // All thumbnails are cut from one sheet, so a change of tiles or palette outdates them all.
  // Before the first drawing the kept copies mean nothing, and anyDrawn decides without comparing
  // them.
  const bool newGraphics = !anyDrawn || std::memcmp(drawnGraphics.chr, document.Chr(), sizeof drawnGraphics.chr) != 0 ||
                           std::memcmp(drawnGraphics.palette, document.Palette(), sizeof drawnGraphics.palette) != 0;
  if (newGraphics) {
    std::memcpy(drawnGraphics.chr, document.Chr(), sizeof drawnGraphics.chr);
    std::memcpy(drawnGraphics.palette, document.Palette(), sizeof drawnGraphics.palette);
    thumbnailSheet = ThumbnailSheet(SheetImage(drawnGraphics));
  }
  // A level's bits depend on its own record alone, so a label changes only with its thumbnail.
  const LevelSet& levels = document.Levels();
  for (int level = 0; level < kLevelCount; ++level) {
    const std::size_t i = static_cast<std::size_t>(level);
    if (newGraphics || std::memcmp(&drawn->Level(level), &levels.Level(level), kLevelRecordSize) != 0) {
      thumbnails[i] = Thumbnail(levels, level, thumbnailSheet);
      labels[i] = wxString::Format("%d", level + 1) + wxString::FromUTF8(" \u00B7 ") +
                  wxString::FromUTF8(GroupThousands(document.LevelBits(level))) + " bits";
      // Only the levels just rendered are copied, which keeps `drawn` equal to what the thumbnails
      // show.
      drawn->Level(level) = levels.Level(level);
    }
  }
  anyDrawn = true;
  Refresh(false);
}

void MirkOverviewCanvas::SetShownLevel(int level) {
  if (level == shown) return;
  shown = level;
  ScrollToShown();
  Refresh(false);
}

void MirkOverviewCanvas::ScrollToShown() {
  int unitX = 0, unitY = 0;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  const int height = GetClientSize().y;
  // The divisions below need a scroll unit above zero, and without a client height there is no
  // view to fit the place into.
  if (unitY <= 0 || height <= 0) return;
  // The thumbnail with its frame and the label under it.
  const wxRect thumbnail = ThumbnailRect(shown);
  const int top = thumbnail.GetTop() - kFrameWidth;
  const int bottom = thumbnail.GetTop() + PlaceHeight() + kFrameWidth;
  const int viewTop = GetViewStart().y * unitY;
  if (top < viewTop) {
    // Rounded down to a whole unit, so the top edge is never cut: a top at 100 scrolls to unit 6,
    // which is pixel 96.
    Scroll(-1, top / unitY);
  } else if (bottom > viewTop + height) {
    // Rounded up, so the bottom edge is not cut: with a bottom at 500 and a view 300 high, 215 /
    // 16 gives unit 13 and the view ends at 508. Unit 12 would end it at 492.
    Scroll(-1, (bottom - height + unitY - 1) / unitY);
  }
}

void MirkOverviewCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // Shifts the origin by the scroll position, so the unscrolled rectangles can be drawn as they
  // are.
  DoPrepareDC(dc);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
  dc.Clear();
  // Until Follow has run on an open document the bitmaps are null and cannot be drawn.
  if (!anyDrawn) return;
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  const std::array<bool, kLevelCount> marked = LevelsWithFindings();
  for (int level = 0; level < kLevelCount; ++level) {
    const wxRect place = ThumbnailRect(level);
    if (level == shown) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
      // A filled rectangle 3 pixels larger on each side; the bitmap drawn over it later leaves
      // only its rim as the frame.
      dc.DrawRectangle(wxRect(place).Inflate(kFrameWidth));
    }
    if (owner.Comparison().LevelDiffers(level)) {
      // A level that differs from the one compared with: framed in the comparison's colour, around
      // the mark of the level shown.
      dc.SetPen(wxPen(owner.Comparison().FrameColour(), kFrameWidth));
      // Unfilled, or it would cover the highlight just drawn for the shown level.
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(wxRect(place).Inflate(2 * kFrameWidth));
    }
    dc.DrawBitmap(thumbnails[static_cast<std::size_t>(level)], place.GetTopLeft());
    dc.DrawText(labels[static_cast<std::size_t>(level)], place.GetLeft(), place.GetBottom() + 3);
    if (marked[static_cast<std::size_t>(level)]) {
      // View > Problems lists what is found in this level.
      dc.SetPen(*wxWHITE_PEN);
      dc.SetBrush(wxBrush(WarningColour()));
      dc.DrawCircle(place.GetRight() - kMarkRadius - 2, place.GetTop() + kMarkRadius + 2, kMarkRadius);
    }
  }
}

std::array<bool, kLevelCount> MirkOverviewCanvas::LevelsWithFindings() const {
  std::array<bool, kLevelCount> marked{};
  // A problem with a negative level has no thumbnail to mark. Several problems in one level still
  // give one dot.
  for (const Problem& problem : document.Problems())
    if (problem.level >= 0) marked[static_cast<std::size_t>(problem.level)] = true;
  return marked;
}

void MirkOverviewCanvas::OnLeftDown(wxMouseEvent& event) {
  // The event's position is relative to the visible part, while LevelAt expects unscrolled
  // coordinates.
  const int level = LevelAt(CalcUnscrolledPosition(event.GetPosition()));
  if (level >= 0) owner.SetLevel(level, false);
}

wxBEGIN_EVENT_TABLE(MirkOverview, wxFrame)
  EVT_CLOSE(MirkOverview::OnClose)
wxEND_EVENT_TABLE()

MirkOverview::MirkOverview(MirkFrame& owner, LevelDocument& document)
    : wxFrame(&owner, wxID_ANY, "All Levels", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT) {
  canvas = new MirkOverviewCanvas(this, owner, document);
  canvas->SetShownLevel(owner.CurrentLevel());
  SetClientSize(canvas->GetMinSize());
  // The height may shrink to a third because the canvas scrolls vertically; the width may not,
  // since it has no horizontal scrolling.
  SetMinClientSize(wxSize(canvas->GetMinSize().x, canvas->GetMinSize().y / 3));
}

// A close that can be refused only hides the window, which keeps its canvas and cached thumbnails
// for the next showing. One that cannot be refused has to destroy it.
void MirkOverview::OnClose(wxCloseEvent& event) {
  if (event.CanVeto()) {
    Hide();
    return;
  }
  Destroy();
}
