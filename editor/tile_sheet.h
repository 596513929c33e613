#pragma once

#include <cstdint>
#include <map>
#include <memory>

class wxBitmap;
class wxDC;
class wxImage;
class wxMemoryDC;

// The ten blocks of the loaded ROM, pre-rendered at 16 x 16 (map view) and 32 x 32 (tile picker
// and current-tile view) pixels, each drawn with one blit. Either all six objects exist (built)
// or none does (empty). For the zoomed views the blocks are also kept at whole-number scales,
// every pixel repeated (no blur), each scale made once when first drawn; and the sprites seen
// through over every tile kind (View > Show Hidden Tiles), made the same way.
class TileSheet {
 public:
  TileSheet();
  ~TileSheet();
  TileSheet(const TileSheet&) = delete;
  TileSheet& operator=(const TileSheet&) = delete;

  // Decodes 640 CHR bytes and 32 palette bytes into new sheets, replacing any earlier ones.
  void Build(const uint8_t* chr640, const uint8_t* palette32);
  // Releases all six objects; the sheet is empty again.
  void Clear();
  // Copies block `kind` (0 to 9) into cell (cellX, cellY) of a grid of 16-pixel cells, or of
  // 32-pixel cells when `zoomed` is nonzero. Draws nothing while the sheet is empty.
  void DrawBlock(int32_t kind, wxDC& dc, int32_t cellX, int32_t cellY, int zoomed) const;
  // The same in a grid of cells of 16 x `scale` pixels (scale 1 to 8), the block scaled to fit.
  void DrawScaledBlock(int32_t kind, wxDC& dc, int32_t cellX, int32_t cellY, int scale) const;
  // Sprite kind `sprite` (8 or 9) seen through over tile kind `tile` (0 to 7), as DrawScaledBlock.
  void DrawFadedSprite(int32_t sprite, int32_t tile, wxDC& dc, int32_t cellX, int32_t cellY, int scale) const;

  bool IsBuilt() const { return sheetDC != nullptr; }
  const wxImage* SheetImage() const { return sheetImage.get(); }
  const wxImage* ZoomImage() const { return zoomImage.get(); }

 private:
  // A sheet's bitmap at one scale, with a context to blit from.
  struct Scaled {
    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxMemoryDC> dc;
    Scaled();
    Scaled(Scaled&&) noexcept;
    ~Scaled();
  };
  wxMemoryDC* ScaledSheet(std::map<int, Scaled>& sheets, const wxImage& image, int scale) const;

  std::unique_ptr<wxImage> sheetImage;
  std::unique_ptr<wxBitmap> sheetBitmap;
  std::unique_ptr<wxMemoryDC> sheetDC;
  std::unique_ptr<wxImage> zoomImage;
  std::unique_ptr<wxBitmap> zoomBitmap;
  std::unique_ptr<wxMemoryDC> zoomDC;
  std::unique_ptr<wxImage> fadedImage;
  mutable std::map<int, Scaled> scaledSheets;  // by scale, made when first drawn
  mutable std::map<int, Scaled> scaledFaded;
};
