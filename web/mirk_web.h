#pragma once

// The browser page's whole seam to the core, compiled to WebAssembly: plain types only.
//
// Memory. The page copies its inputs (a ROM image, a patch) into buffers it takes with mirk_alloc
// and gives back with mirk_free; the functions copy what they keep. A ROM from mirk_open lives
// until mirk_close. What a function makes (pixels, file bytes, texts, the reason of a refusal)
// lies in one result buffer that the module owns: it is valid until the next call that makes a
// result, so the page copies it out at once (mirk_result_data, mirk_result_size; for pixels also
// mirk_result_width, mirk_result_height). Texts are UTF-8 and not NUL-terminated.
//
// Outcomes. Functions that can fail return 0 (or a null ROM) and leave the reason in the result
// buffer, in the words mirk uses.

#include <stddef.h>
#include <stdint.h>

// What the module exports to the page; the rest of the core stays inside it.
#if defined(__wasm__)
#define MIRK_WEB_API __attribute__((visibility("default")))
#else
#define MIRK_WEB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MirkWebRom MirkWebRom;

MIRK_WEB_API void* mirk_alloc(size_t size);
MIRK_WEB_API void mirk_free(void* block);

MIRK_WEB_API const uint8_t* mirk_result_data(void);
MIRK_WEB_API size_t mirk_result_size(void);
MIRK_WEB_API int mirk_result_width(void);
MIRK_WEB_API int mirk_result_height(void);

// The known layout an image fits by its iNES header and size: 0 "Original", 1 "Expanded", -1 none.
MIRK_WEB_API int mirk_layout_of(const uint8_t* image, size_t size);
// A preset's name ("Original", "Expanded") in the result buffer, and its five offsets (LevStrt,
// LevStop, Graphic, Palette, TstLvlNum) in offsets[5]. 0 for an unknown preset.
MIRK_WEB_API int mirk_preset(int preset, int32_t* offsets);

// Opens a copy of the image with the offsets of its layout (preset -1: the layout its header and
// size fit, refused when it fits none), of preset 0 or 1, or (preset -2) with the five offsets
// given as text, one per line, each hexadecimal as the offsets dialog takes them.
MIRK_WEB_API MirkWebRom* mirk_open(const uint8_t* image, size_t size, int preset, const char* offsetsText, size_t textSize);
MIRK_WEB_API void mirk_close(MirkWebRom* rom);

// The offsets the ROM was opened with, in offsets[5].
MIRK_WEB_API void mirk_offsets(const MirkWebRom* rom, int32_t* offsets);
// The bits a save would count now: of one level, of all, and the level data region's budget.
MIRK_WEB_API int32_t mirk_level_bits(MirkWebRom* rom, int level);
MIRK_WEB_API double mirk_total_bits(MirkWebRom* rom);
MIRK_WEB_API double mirk_budget_bits(const MirkWebRom* rom);
// The budget line as the editor shows it for level `level` ("Bits: 32,720 of 44,048 (74%) · …").
MIRK_WEB_API void mirk_budget_text(MirkWebRom* rom, int level);

// Level `level` as the map view draws it, 448 x 224 RGBA pixels; with hiddenTiles, each sprite
// faded over the tile the next save leaves under it.
MIRK_WEB_API void mirk_level_pixels(const MirkWebRom* rom, int level, int hiddenTiles);
// The 50 levels as thumbnails in a grid of `columns` levels a row, RGBA (mirk render --all).
MIRK_WEB_API void mirk_overview_pixels(const MirkWebRom* rom, int columns);

// Files of one level, byte for byte what mirk writes: its picture as a PNG file (mirk render
// --level N --scale S), its level file (mirk export --level N) and its text (mirk dump --level N).
MIRK_WEB_API int mirk_level_png(const MirkWebRom* rom, int level, int scale);
MIRK_WEB_API void mirk_level_file(const MirkWebRom* rom, int level);
MIRK_WEB_API void mirk_level_text(const MirkWebRom* rom, int level);

// The ROM's image patched (mirk patch apply), or the patch that turns the image of `original`
// into that of `modified` (mirk patch create); format 0 IPS, 1 BPS.
MIRK_WEB_API int mirk_patch_apply(const MirkWebRom* rom, const uint8_t* patch, size_t size);
MIRK_WEB_API int mirk_patch_create(const MirkWebRom* original, const MirkWebRom* modified, int format);

#ifdef __cplusplus
}
#endif
