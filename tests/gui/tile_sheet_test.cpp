// The tile sheet's drawing objects and blits.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "editor/tile_sheet.h"
#include "gui_support.h"
#include "render/tile_pixels.h"

namespace {

const wxColour kUntouched(1, 2, 3);

// A canvas of the given size filled with kUntouched.
struct Canvas {
  wxBitmap bitmap;
  wxMemoryDC dc;
  Canvas(int width, int height) : bitmap(width, height, 24), dc(bitmap) {
    dc.SetBackground(wxBrush(kUntouched));
    dc.Clear();
  }
  wxImage Image() {
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    dc.SelectObject(bitmap);
    return image;
  }
};

wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void BuildGenerated(TileSheet& sheet, unsigned seed) {
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, seed);
  sheet.Build(chr.data(), palette.data());
}

// Every pixel of `canvas` inside `destination` equals the source sheet's pixel at the same
// offset from `source`; every pixel outside it is untouched.
void ExpectBlit(const wxImage& canvas, const wxRect& destination, const wxImage& sheet, wxPoint source) {
  for (int y = 0; y < canvas.GetHeight(); ++y) {
    for (int x = 0; x < canvas.GetWidth(); ++x) {
      const wxColour expected = destination.Contains(x, y)
                                    ? PixelOf(sheet, source.x + x - destination.x, source.y + y - destination.y)
                                    : kUntouched;
      ASSERT_EQ(PixelOf(canvas, x, y), expected) << "at " << x << "," << y;
    }
  }
}

using TileSheetTest = EditorTest;

TEST_F(TileSheetTest, BuildMakesBothSheetsFromTheDecodedPixels) {
  TileSheet sheet;
  EXPECT_FALSE(sheet.IsBuilt());
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 5);
  sheet.Build(chr.data(), palette.data());
  ASSERT_TRUE(sheet.IsBuilt());
  std::vector<uint8_t> rgb(kSheetPixelBytes), zoomed(kZoomPixelBytes);
  DecodeSheetPixels(chr.data(), palette.data(), rgb.data());
  ZoomSheetPixels(rgb.data(), zoomed.data());
  ASSERT_EQ(sheet.SheetImage()->GetSize(), wxSize(160, 16));
  ASSERT_EQ(sheet.ZoomImage()->GetSize(), wxSize(320, 32));
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), sheet.SheetImage()->GetData()));
  EXPECT_TRUE(std::equal(zoomed.begin(), zoomed.end(), sheet.ZoomImage()->GetData()));
}

TEST_F(TileSheetTest, DrawBlockCopiesOneSquareAtTheCellsPlace) {
  TileSheet sheet;
  BuildGenerated(sheet, 9);
  {
    Canvas canvas(160, 40);
    sheet.DrawBlock(0, canvas.dc, 3, 0, 1);
    ExpectBlit(canvas.Image(), wxRect(96, 0, 32, 32), *sheet.ZoomImage(), wxPoint(0, 0));
  }
  {
    Canvas canvas(448, 224);
    sheet.DrawBlock(9, canvas.dc, 27, 13, 0);
    ExpectBlit(canvas.Image(), wxRect(432, 208, 16, 16), *sheet.SheetImage(), wxPoint(144, 0));
  }
}

TEST_F(TileSheetTest, EmptySheetDrawsNothing) {
  TileSheet sheet;
  for (int zoomed : {0, 1}) {
    Canvas canvas(64, 64);
    sheet.DrawBlock(1, canvas.dc, 0, 0, zoomed);
    ExpectBlit(canvas.Image(), wxRect(), wxImage(1, 1), wxPoint());
  }
  BuildGenerated(sheet, 1);
  sheet.Clear();
  EXPECT_FALSE(sheet.IsBuilt());
  Canvas canvas(64, 64);
  sheet.DrawBlock(1, canvas.dc, 0, 0, 0);
  ExpectBlit(canvas.Image(), wxRect(), wxImage(1, 1), wxPoint());
}

TEST_F(TileSheetTest, SecondBuildReplacesTheFirstSheet) {
  TileSheet sheet;
  BuildGenerated(sheet, 1);
  const wxImage first = sheet.SheetImage()->Copy();
  BuildGenerated(sheet, 2);
  std::vector<uint8_t> chr, palette, rgb(kSheetPixelBytes);
  MakeGraphics(&chr, &palette, 2);
  DecodeSheetPixels(chr.data(), palette.data(), rgb.data());
  EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), sheet.SheetImage()->GetData()));
  EXPECT_FALSE(std::equal(rgb.begin(), rgb.end(), first.GetData()));
  // What is drawn comes from the new sheet too.
  Canvas canvas(16, 16);
  sheet.DrawBlock(4, canvas.dc, 0, 0, 0);
  ExpectBlit(canvas.Image(), wxRect(0, 0, 16, 16), *sheet.SheetImage(), wxPoint(64, 0));
}

}  // namespace
