#pragma once

#include <string>

#include "cli/command.h"
#include "render/indexed_image.h"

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
int WritePicture(const PictureTarget& target, const IndexedImage& image);
