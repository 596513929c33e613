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

// Graphics with two pixels set on a background of palette byte 0 (0x30, white): value 1 at the
// top left of block 0 (palette byte 5, 0x16) and value 2 at the bottom right of block 9 (byte 18
// of its sub-palette 4, 0x2A).
void MarkedGraphics(std::vector<uint8_t>* chr, std::vector<uint8_t>* palette) {
  chr->assign(kChrBytes, 0);
  palette->assign(kPaletteBytes, 0);
  (*chr)[0] = 0x80;             // tile 0, row 0, plane 0: leftmost pixel
  (*chr)[16 * 39 + 15] = 0x01;  // tile 39, row 7, plane 1: rightmost pixel
  (*palette)[0] = 0x30;
  (*palette)[5] = 0x16;
  (*palette)[18] = 0x2A;
}

// Every pixel of `image` is `background` but the squares of `size` whose top left corners
// `marks` gives with their colours.
struct Mark {
  int x, y;
  wxColour colour;
};
void ExpectMarks(const wxImage& image, const wxColour& background, int size, const std::vector<Mark>& marks) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      wxColour expected = background;
      for (const Mark& mark : marks)
        if (x >= mark.x && x < mark.x + size && y >= mark.y && y < mark.y + size) expected = mark.colour;
      ASSERT_EQ(PixelOf(image, x, y), expected) << "at " << x << "," << y;
    }
  }
}

const wxColour kWhite(0xFC, 0xF8, 0xFC), kOrange(0xFC, 0x38, 0x00), kGreen(0x58, 0xD8, 0x58);

TEST_F(TileSheetTest, BuildMakesBothSheetsFromTheDecodedPixels) {
  TileSheet sheet;
  EXPECT_FALSE(sheet.IsBuilt());
  std::vector<uint8_t> chr, palette;
  MarkedGraphics(&chr, &palette);
  sheet.Build(chr.data(), palette.data());
  ASSERT_TRUE(sheet.IsBuilt());
  ASSERT_EQ(sheet.SheetImage()->GetSize(), wxSize(160, 16));
  ASSERT_EQ(sheet.ZoomImage()->GetSize(), wxSize(320, 32));
  ExpectMarks(*sheet.SheetImage(), kWhite, 1, {{0, 0, kOrange}, {159, 15, kGreen}});
  ExpectMarks(*sheet.ZoomImage(), kWhite, 2, {{0, 0, kOrange}, {318, 30, kGreen}});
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
  std::vector<uint8_t> chr, palette;
  MarkedGraphics(&chr, &palette);
  sheet.Build(chr.data(), palette.data());
  ExpectMarks(*sheet.SheetImage(), kWhite, 1, {{0, 0, kOrange}, {159, 15, kGreen}});
  ExpectMarks(*sheet.ZoomImage(), kWhite, 2, {{0, 0, kOrange}, {318, 30, kGreen}});
  // What is drawn comes from the new sheet too.
  Canvas canvas(16, 16);
  sheet.DrawBlock(9, canvas.dc, 0, 0, 0);
  ExpectMarks(canvas.Image(), kWhite, 1, {{15, 15, kGreen}});
}

}  // namespace
