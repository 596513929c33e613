#include "editor/tile_sheet.h"

#include <cstdlib>
#include <new>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "render/tile_pixels.h"

TileSheet::TileSheet() = default;

TileSheet::~TileSheet() { Clear(); }

void TileSheet::Build(const uint8_t* chr640, const uint8_t* palette32) {
  Clear();
  // wxImage adopts buffers from malloc and frees them itself.
  auto* normal = static_cast<unsigned char*>(std::malloc(kSheetPixelBytes));
  auto* zoomed = static_cast<unsigned char*>(std::malloc(kZoomPixelBytes));
  if (normal == nullptr || zoomed == nullptr) {
    std::free(normal);
    std::free(zoomed);
    throw std::bad_alloc();
  }
  DecodeSheetPixels(chr640, palette32, normal);
  ZoomSheetPixels(normal, zoomed);

  zoomImage = std::make_unique<wxImage>(kZoomWidth, kZoomHeight, zoomed);
  sheetImage = std::make_unique<wxImage>(kSheetWidth, kSheetHeight, normal);
  sheetBitmap = std::make_unique<wxBitmap>(*sheetImage);
  sheetDC = std::make_unique<wxMemoryDC>(*sheetBitmap);
  zoomBitmap = std::make_unique<wxBitmap>(*zoomImage);
  zoomDC = std::make_unique<wxMemoryDC>(*zoomBitmap);
}

void TileSheet::Clear() {
  // Each device context goes before the bitmap selected into it.
  sheetDC.reset();
  sheetBitmap.reset();
  sheetImage.reset();
  zoomDC.reset();
  zoomBitmap.reset();
  zoomImage.reset();
}

void TileSheet::DrawBlock(int32_t kind, wxDC& dc, int32_t cellX, int32_t cellY, int zoomed) const {
  if (!sheetDC) return;
  const int size = zoomed ? kZoomedBlockSize : kBlockSize;
  wxMemoryDC* source = zoomed ? zoomDC.get() : sheetDC.get();
  dc.Blit(cellX * size, cellY * size, size, size, source, kind * size, 0, wxCOPY, false);
}
