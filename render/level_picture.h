#pragma once

#include "level/level_set.h"
#include "render/indexed_image.h"
#include "render/tile_pixels.h"
#include "rom/rom_read.h"

// The map view's size: 28 x 14 cells of one block each.
constexpr int kMapWidth = kColumns * kBlockSize;  // 448
constexpr int kMapHeight = kRows * kBlockSize;    // 224

// The 160 x 16 tile sheet of the ROM's CHR and palette regions: the ten blocks in kind order.
IndexedImage SheetImage(const RomRegions& regions);
// The same from the 640 CHR bytes and the 32 palette bytes.
IndexedImage SheetImage(const uint8_t* chr640, const uint8_t* palette32);

// Draws the level as the editor's map view does, with its top left corner at (left, top) of
// target, which shares the sheet's palette: in every cell the block of the kind the cell shows,
// as large as the sheet is high (16 pixels, or less in a reduced sheet).
void DrawLevel(const LevelSet& levels, int level, const IndexedImage& sheet, IndexedImage* target,
               int left, int top);

// The level alone, in the sheet's palette: kMapWidth x kMapHeight pixels from the full sheet,
// less from a reduced one (kColumns x kRows cells as large as the sheet is high).
IndexedImage LevelImage(const LevelSet& levels, int level, const IndexedImage& sheet);
