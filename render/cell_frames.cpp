/*
 * Draws compared levels side by side and marks chosen cells with one-pixel frames. ComparisonImage
 * lays out the canvas, renders each side through LevelImage, pastes both and then frames the
 * cells. The sides may bring different palettes, so their indexes are translated into the one
 * palette of the result.
 */
#include "render/cell_frames.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "render/level_overview.h"
#include "render/level_picture.h"

namespace {

// Magenta first: the game's art has none, and the NES palette barely comes near it.
constexpr uint32_t kFrameCandidates[] = {0xFF00FF, 0x00FFFF, 0xFFFF00, 0xFF0000, 0x00FF00,
                                         0x0000FF, 0xFFFFFF, 0x000000, 0xFF8000};

// Squared distance over the three channels, which is enough for comparing; signed, as a difference
// may be negative. Magenta to black gives 2 * 255 * 255 = 130050.
int64_t Distance(uint32_t a, uint32_t b) {
  int64_t sum = 0;
  for (int shift : {16, 8, 0}) {
    const int64_t d = int64_t{(a >> shift) & 0xFF} - int64_t{(b >> shift) & 0xFF};
    sum += d * d;
  }
  return sum;
}

// Copies `source` into `target` at (left, top), its colours taken into the target's palette.
void Paste(const IndexedImage& source, IndexedImage* target, int left, int top) {
  // The same colour may have another index in the target, so each palette entry is translated
  // once, before the pixel loop. Nothing is clipped: the source must fit at (left, top).
  std::vector<uint8_t> map;
  for (uint32_t colour : source.palette) map.push_back(PaletteIndex(target, colour));
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* from = source.pixels.data() + static_cast<std::size_t>(y) * source.width;
    uint8_t* to = target->pixels.data() + static_cast<std::size_t>(top + y) * target->width + left;
    for (int x = 0; x < source.width; ++x) to[x] = map[from[x]];
  }
}

}  // namespace

uint32_t FrameColour(const std::vector<uint32_t>& colours) {
  uint32_t best = kFrameCandidates[0];
  int64_t bestDistance = -1;
  for (uint32_t candidate : kFrameCandidates) {
    int64_t nearest = std::numeric_limits<int64_t>::max();
    for (uint32_t colour : colours) nearest = std::min(nearest, Distance(candidate, colour));
    // Strictly greater, so a tie keeps the earlier candidate, and an empty list gives magenta. For
    // black and white, magenta's nearest is 65025 away but 0xFF8000's is 81154, so the latter
    // wins.
    if (nearest > bestDistance) {
      best = candidate;
      bestDistance = nearest;
    }
  }
  return best;
}

void FrameCell(IndexedImage* image, int left, int top, int cellSize, CellPoint cell, uint8_t colour) {
  const int x0 = left + cell.x * cellSize, y0 = top + cell.y * cellSize;
  const int x1 = x0 + cellSize - 1, y1 = y0 + cellSize - 1;
  const auto put = [image, colour](int x, int y) {
    // Pixels outside the image are dropped, so a cell may reach past the edge.
    if (x >= 0 && y >= 0 && x < image->width && y < image->height)
      image->pixels[static_cast<std::size_t>(y) * image->width + x] = colour;
  };
  for (int i = 0; i < cellSize; ++i) {
    put(x0 + i, y0);
    put(x0 + i, y1);
    put(x0, y0 + i);
    put(x1, y0 + i);
  }
}

IndexedImage ComparisonImage(const LevelSet& before, const IndexedImage& sheetBefore, const LevelSet& after,
                             const IndexedImage& sheetAfter, const std::vector<FramedLevel>& rows) {
  IndexedImage image;
  if (rows.empty()) return image;
  // Both sides are laid out with this cell size, so the two sheets must be equally high.
  const int cell = sheetAfter.height;
  const int levelWidth = kColumns * cell, levelHeight = kRows * cell;
  image.width = 2 * levelWidth + kComparisonGap;
  // No gap follows the last row: three rows of 224 pixels give 3 * 228 - 4 = 680.
  image.height = static_cast<int>(rows.size()) * (levelHeight + kComparisonGap) - kComparisonGap;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, PaletteIndex(&image, kOverviewGapColour));
  std::vector<uint32_t> shown = sheetBefore.palette;
  shown.insert(shown.end(), sheetAfter.palette.begin(), sheetAfter.palette.end());
  const uint8_t frame = PaletteIndex(&image, FrameColour(shown));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const int top = static_cast<int>(row) * (levelHeight + kComparisonGap);
    // Both sides are pasted before framing, since a pasted level would cover the frames.
    Paste(LevelImage(before, rows[row].level, sheetBefore), &image, 0, top);
    Paste(LevelImage(after, rows[row].level, sheetAfter), &image, levelWidth + kComparisonGap, top);
    for (CellPoint framed : rows[row].cells) {
      FrameCell(&image, 0, top, cell, framed, frame);
      FrameCell(&image, levelWidth + kComparisonGap, top, cell, framed, frame);
    }
  }
  return image;
}
