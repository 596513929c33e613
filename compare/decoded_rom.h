#pragma once

// A ROM image held in memory, read as a load reads the file: the regions at the offsets of its
// layout, the 50 levels decoded. The bytes come from the caller (a file, a patch applied in
// memory, a page's upload).

#include <string>

#include "level/level_set.h"
#include "patch/patch.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"

struct DecodedRom {
  PatchBytes image;  // the whole file, header included
  RomOffsets offsets;
  RomRegions regions;
  LevelSet levels;
};

// The offsets of the layout the image's header and size fit; nullptr when it fits none.
const OffsetPreset* LayoutOfImage(const PatchBytes& image);

// Reads the palette and CHR regions and decodes the levels of `image` at `offsets` into *rom, which
// keeps the image. Bytes beyond the image's end read as 0, as beyond a file's end. False with the
// reason in *error when the offsets name a negative position or a reversed region (CheckOffsets
// repairs and refuses those first).
bool DecodeRomImage(PatchBytes image, const RomOffsets& offsets, DecodedRom* rom, std::string* error);
