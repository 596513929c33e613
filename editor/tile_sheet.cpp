/*
 * Decodes a ROM's tile graphics into images once, then draws blocks by copying squares out of
 * ready bitmaps. Build fills the base sheets, and the draw methods do nothing until then, taking a
 * set sheetDC as the sign that the rest exists. Other scales are made from the base images when
 * first drawn and kept until Clear. Build runs Clear first, so no scaled copy outlives the
 * graphics it came from.
 */
#include "editor/tile_sheet.h"

#include <cstdlib>
#include <new>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "level/level_set.h"
#include "render/tile_pixels.h"

namespace {

// An image adopting a buffer of `bytes` filled by `fill`; wxImage frees it itself.
template <typename Fill>
std::unique_ptr<wxImage> AdoptedImage(int width, int height, std::size_t bytes, Fill fill) {
  // Allocated with malloc because wxImage releases the pixel data it adopts with free.
  auto* pixels = static_cast<unsigned char*>(std::malloc(bytes));
  if (pixels == nullptr) throw std::bad_alloc();
  fill(pixels);
  return std::make_unique<wxImage>(width, height, pixels);
}

}  // namespace

TileSheet::Scaled::Scaled() = default;
TileSheet::Scaled::Scaled(Scaled&&) noexcept = default;
TileSheet::Scaled::~Scaled() {
  dc.reset();  // before the bitmap selected into it
  bitmap.reset();
}

TileSheet::TileSheet() = default;

TileSheet::~TileSheet() { Clear(); }

void TileSheet::Build(const uint8_t* chr640, const uint8_t* palette32) {
  Clear();
  sheetImage = AdoptedImage(kSheetWidth, kSheetHeight, kSheetPixelBytes,
                            [&](unsigned char* rgb) { DecodeSheetPixels(chr640, palette32, rgb); });
  // Reads the sheet image decoded just above, so it cannot come before it.
  zoomImage = AdoptedImage(kZoomWidth, kZoomHeight, kZoomPixelBytes,
                           [&](unsigned char* rgb) { ZoomSheetPixels(sheetImage->GetData(), rgb); });
  fadedImage = AdoptedImage(kFadedWidth, kFadedHeight, kFadedPixelBytes,
                            [&](unsigned char* rgb) { DecodeFadedSpritePixels(chr640, palette32, rgb); });
  // The contexts come after all three images: if an allocation throws during decoding, sheetDC is
  // still null and the sheet counts as empty.
  sheetBitmap = std::make_unique<wxBitmap>(*sheetImage);
  sheetDC = std::make_unique<wxMemoryDC>(*sheetBitmap);
  zoomBitmap = std::make_unique<wxBitmap>(*zoomImage);
  zoomDC = std::make_unique<wxMemoryDC>(*zoomBitmap);
}

void TileSheet::Clear() {
  // Each device context goes before the bitmap selected into it.
  scaledSheets.clear();
  scaledFaded.clear();
  sheetDC.reset();
  sheetBitmap.reset();
  sheetImage.reset();
  zoomDC.reset();
  zoomBitmap.reset();
  zoomImage.reset();
  fadedImage.reset();
}

void TileSheet::DrawBlock(int32_t kind, wxDC& dc, int32_t cellX, int32_t cellY, int zoomed) const {
  if (!sheetDC) return;
  const int size = zoomed ? kZoomedBlockSize : kBlockSize;
  wxMemoryDC* source = zoomed ? zoomDC.get() : sheetDC.get();
  dc.Blit(cellX * size, cellY * size, size, size, source, kind * size, 0, wxCOPY, false);
}

// Looks up the context for one scale and makes it on the first request. The lookup inserts an
// empty entry for a new scale, and a null dc marks it as still to be made; dc is set last, so a
// throw on the way leaves the entry to be tried again. At scale 3 a 160 x 16 image becomes 480 x
// 48, in 3 * 480 * 48 = 69120 bytes.
wxMemoryDC* TileSheet::ScaledSheet(std::map<int, Scaled>& sheets, const wxImage& image, int scale) const {
  Scaled& scaled = sheets[scale];
  if (!scaled.dc) {
    const int width = image.GetWidth() * scale, height = image.GetHeight() * scale;
    const auto pixels = AdoptedImage(width, height, std::size_t{3} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                     [&](unsigned char* rgb) {
                                       ScaleRgbPixels(image.GetData(), image.GetWidth(), image.GetHeight(), scale, rgb);
                                     });
    scaled.bitmap = std::make_unique<wxBitmap>(*pixels);
    scaled.dc = std::make_unique<wxMemoryDC>(*scaled.bitmap);
  }
  return scaled.dc.get();
}

void TileSheet::DrawScaledBlock(int32_t kind, wxDC& dc, int32_t cellX, int32_t cellY, int scale) const {
  if (!sheetDC) return;
  if (scale == 1 || scale == kBlockZoom) {  // the sheets every view has drawn from
    DrawBlock(kind, dc, cellX, cellY, scale == kBlockZoom);
    return;
  }
  // The same size steps through the target grid and the source row: at scale 3 it is 48, so kind 2
  // is copied from x = 96.
  const int size = scale * kBlockSize;
  dc.Blit(cellX * size, cellY * size, size, size, ScaledSheet(scaledSheets, *sheetImage, scale), kind * size, 0,
          wxCOPY, false);
}

void TileSheet::DrawFadedSprite(int32_t sprite, int32_t tile, wxDC& dc, int32_t cellX, int32_t cellY,
                                int scale) const {
  if (!sheetDC) return;
  const int size = scale * kBlockSize;
  // The faded sheet is one row with a run of tile kinds for each sprite: sprite 9 over tile 3 is
  // block (9 - 8) * 8 + 3 = 11. The mask keeps the tile inside its run, which works only while
  // kTileKinds is a power of two.
  const int block = (sprite - kKindGroupSprite) * kTileKinds + (tile & (kTileKinds - 1));
  dc.Blit(cellX * size, cellY * size, size, size, ScaledSheet(scaledFaded, *fadedImage, scale), block * size, 0,
          wxCOPY, false);
}
