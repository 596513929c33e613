#pragma once

#include "level/level_set.h"
#include "render/rgb_image.h"
#include "rom/rom_read.h"

// The map view's size: 28 x 14 cells of 16 x 16 pixels.
constexpr int kMapWidth = kColumns * 16;  // 448
constexpr int kMapHeight = kRows * 16;    // 224

// The 160 x 16 tile sheet of the ROM's CHR and palette regions: the ten blocks in kind order.
RgbImage SheetImage(const RomRegions& regions);

// The level as the editor's map view draws it: in every cell the block of the kind the cell
// shows, taken from the sheet.
RgbImage LevelImage(const LevelSet& levels, int level, const RgbImage& sheet);
