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

// What differs between the two ROMs, as mirk diff --json and mirk diff print it.
MIRK_WEB_API void mirk_diff_json(const MirkWebRom* before, const MirkWebRom* after);
MIRK_WEB_API void mirk_diff_text(const MirkWebRom* before, const MirkWebRom* after);

// --- Editing: the editor's tools on the open ROM's levels ---
// Everything above that draws or writes a level (pixels, bits, files, texts, the overview) shows
// the levels as edited; the image and the comparisons stay those of the file as last saved.

// The tools, in the order of the editor's Tools menu: their number, and of tool `index` its key
// (an upper-case letter; its name in the result buffer) and its icon (SVG text in the result).
MIRK_WEB_API int mirk_tool_count(void);
MIRK_WEB_API int mirk_tool_key(int index);
MIRK_WEB_API void mirk_tool_icon(int index);

// The ten cell kinds' blocks side by side, 160 x 16 RGBA pixels: the kind picker's.
MIRK_WEB_API void mirk_kind_pixels(const MirkWebRom* rom);

MIRK_WEB_API void mirk_edit_show_level(MirkWebRom* rom, int level);
MIRK_WEB_API void mirk_edit_set_kind(MirkWebRom* rom, int kind);
MIRK_WEB_API void mirk_edit_choose_tool(MirkWebRom* rom, int index);
// A pointer event on the level view, in cells (cells beyond the level come too while the button
// is held): 0 the left button went down, 1 the pointer moved, 2 the button went up, 3 the pointer
// left the view, 4 the right button went down (it picks the cell's kind), 5 the system took the
// pointer from a drag (a cancelled touch: the drag stops, a floating rectangle or line goes).
MIRK_WEB_API void mirk_edit_pointer(MirkWebRom* rom, int event, int x, int y, int shift);
// A key as the editor's key map takes it (tools/tool_keys.h: letters and digits by their ASCII
// codes); 1 when it was taken.
MIRK_WEB_API int mirk_edit_key(MirkWebRom* rom, int keyCode, int modifiers);

// The view's state in state[23]: the level shown, the kind, the tool, a paste floating, a drag
// under way; the selection (x, y, width, height), the frame of what floats (x, y, width, height),
// the cursor (x, y) and whether it shows; unsaved changes, undo and redo possible, whether the
// levels fit (with what floats landed), a preview shown and its change in bits; and a count of
// the changes to the levels so far, which grows with each.
MIRK_WEB_API void mirk_edit_state(MirkWebRom* rom, int32_t* state);
// The budget line of the level shown, with what floats ("… · +37 bits"), in the result buffer.
MIRK_WEB_API void mirk_edit_budget_text(MirkWebRom* rom);
// What the user is to be told once (an eighth group sprite gave way), or nothing, in the result.
MIRK_WEB_API void mirk_edit_news(MirkWebRom* rom);
// The names of the steps Undo and Redo would take, two lines, in the result buffer.
MIRK_WEB_API void mirk_edit_step_names(MirkWebRom* rom);
MIRK_WEB_API int mirk_edit_undo(MirkWebRom* rom);
MIRK_WEB_API int mirk_edit_redo(MirkWebRom* rom);

// The selection as text in mirk dump's form in the result buffer (cut: and filled with kind 0,
// one step); 0 when nothing is selected.
MIRK_WEB_API int mirk_edit_copy(MirkWebRom* rom, int cut);
// Floats the block of the text over the level; 0 with the reason when the text is no block.
MIRK_WEB_API int mirk_edit_paste(MirkWebRom* rom, const char* text, size_t size);
MIRK_WEB_API void mirk_edit_select_all(MirkWebRom* rom);
// Replace Kind in scope 0 the selection, 1 the level shown, 2 all levels: what it would change,
// as text in the result buffer (it returns the cells), and the replace itself (the cells changed).
MIRK_WEB_API int mirk_edit_replace_count(MirkWebRom* rom, int from, int to, int scope);
MIRK_WEB_API int mirk_edit_replace(MirkWebRom* rom, int from, int to, int scope);
// A level operation: 0 copy, 1 swap, 2 move, 3 clear (levels from 0); the level now holding
// what `from` held, -1 when refused.
MIRK_WEB_API int mirk_edit_level_op(MirkWebRom* rom, int kind, int from, int to);
// Level `level` from a level file's bytes (as Import Level) or from text in mirk dump's form; 0
// with the reason when the text is no level.
MIRK_WEB_API void mirk_edit_import_file(MirkWebRom* rom, int level, const uint8_t* bytes, size_t size);
MIRK_WEB_API int mirk_edit_import_text(MirkWebRom* rom, int level, const char* text, size_t size);

// Save: the whole ROM with the levels as the editor saves them, in the result buffer; 0 with the
// editor's message when they do not fit the region. The ROM counts as saved once the page has
// written the bytes and says so with mirk_edit_saved: a write that fails leaves the edits unsaved.
MIRK_WEB_API int mirk_edit_save(MirkWebRom* rom);
MIRK_WEB_API void mirk_edit_saved(MirkWebRom* rom);
// The patch (0 IPS, 1 BPS) from the image as opened to the image with the levels as edited; 0
// with the reason when there is none.
MIRK_WEB_API int mirk_edit_patch(MirkWebRom* rom, int format);

#ifdef __cplusplus
}
#endif
