#pragma once

// The regions of a ROM as offsets, and the two layouts known by name. Header-only, so that
// Brimmer, which links nothing of rom/, writes its images in the layout the editor reads; the
// presets and the offsets' names are in rom/rom_offsets.h.

#include <cstdint>

// Byte offsets into the .nes file (its 16-byte header included) of the regions the editor edits.
struct RomOffsets {
  int32_t LevStrt;    // first byte of the level data region
  int32_t LevStop;    // one past its last byte
  int32_t Graphic;    // 640 bytes of CHR tiles
  int32_t Palette;    // 32 palette bytes
  int32_t TstLvlNum;  // the byte holding the level the game starts at
};

// The game's shipped layout, and the layout Brimmer writes (a 16 KB level bank after the header;
// everything else 0x4000 further on).
constexpr RomOffsets kOriginalOffsets{0x2A88, 0x400A, 0x5610, 0x038E, 0x0663};
constexpr RomOffsets kExpandedOffsets{0x0010, 0x4010, 0x9610, 0x438E, 0x4663};
