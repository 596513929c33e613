#pragma once

#include "cli/command.h"
#include "cli/png_image.h"
#include "level/level_set.h"
#include "level/rom_read.h"

// The map view's size: 28 x 14 cells of 16 x 16 pixels.
constexpr int kMapWidth = kColumns * 16;  // 448
constexpr int kMapHeight = kRows * 16;    // 224

// The 160 x 16 tile sheet of the ROM's CHR and palette regions: the ten blocks in kind order.
RgbImage SheetImage(const RomRegions& regions);

// The level as the editor's map view draws it: in every cell the block of the kind the cell
// shows, taken from the sheet.
RgbImage LevelImage(const LevelSet& levels, int level, const RgbImage& sheet);

// --scale S of the picture commands: every pixel S times in both directions, 1 to 8.
constexpr int kMaxScale = 8;
#define MIRK_SCALE_HELP \
  "  --scale S                    every pixel S times in both directions, 1 to 8 (default 1)\n"

// Where a picture command writes: --out FILE.png and --scale S (1 when absent).
struct PictureTarget {
  std::string path;
  int scale = 1;
};

// Reads --out and --scale. Returns kExitOk, or kExitUsage after saying what is wrong.
int PictureTargetFromOptions(const ParsedArguments& parsed, PictureTarget* target);

// Writes the image, scaled, as a PNG file. Returns kExitOk, or kExitFailure after naming the file.
int WritePicture(const PictureTarget& target, const RgbImage& image);
