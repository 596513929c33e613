/*
 * Offers ROM decoding, comparing, patching and level editing to a web page as plain C functions.
 * mirk_open yields a handle that most of the others take, and mirk_close ends it. Texts, pixels,
 * files and refusals go into one result buffer shared by all handles, so the page must take them
 * out before a later call replaces them. Edits run through the handle's session into its `edits`,
 * while `rom` stays as last saved: mirk_edit_save hands out a new image, and mirk_edit_saved makes
 * it the saved one once the page has written it.
 */
#include "web/mirk_web.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compare/decoded_rom.h"
#include "compare/diff_report.h"
#include "compare/rom_diff.h"
#include "document/cell_painting.h"
#include "document/level_bit_counts.h"
#include "document/level_edits.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "level/record_as_saved.h"
#include "patch/patch.h"
#include "render/level_overview.h"
#include "render/level_picture.h"
#include "render/png_file.h"
#include "render/tile_pixels.h"
#include "rom/rom_save.h"
#include "rom/save_encoding.h"
#include "tools/edit_session.h"
#include "tools/tool_table.h"

// A ROM open in the page: the file's image as last saved with its decoded levels (`rom`), the
// image as opened (patches are made against it), and the levels as edited with the view's tools.
struct MirkWebRom {
  DecodedRom rom;
  PatchBytes opened;
  // Must stay declared before `session`, which is built from it: members are constructed in this
  // order and destroyed in reverse.
  LevelEdits edits;
  EditSession session{edits};
  PatchBytes unwritten;  // the image of the last save, until the page has written it
  int32_t changes = 0;   // the levels' changes so far
  std::vector<uint8_t> sheet;  // the blocks' pixels, and the sprites faded over each tile kind
  std::vector<uint8_t> faded;
};

namespace {

constexpr int kLevelWidth = kColumns * kBlockSize;  // 448
constexpr int kLevelHeight = kRows * kBlockSize;    // 224
constexpr int kMaxPngScale = 8;                     // as mirk render --scale

struct Result {
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;
};
// The width and height describe pixels only; results set through SetResult without them have 0 for
// both.
Result result;

// Copies the bytes, so callers may pass locals that end with the call. `data` must not point into
// the result buffer itself, which assign overwrites.
void SetResult(const uint8_t* data, std::size_t size, int width = 0, int height = 0) {
  result.bytes.assign(data, data + size);
  result.width = width;
  result.height = height;
}
// No terminating zero is counted or promised: the page reads the text by mirk_result_size.
void SetResult(const std::string& text) {
  SetResult(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// Leaves the reason where the answer would have been and returns the 0 that means failure, so a
// function can refuse in one statement.
int Refuse(const std::string& reason) {
  SetResult(reason);
  return 0;
}
bool ValidLevel(int level) { return level >= 0 && level < kLevelCount; }

// `out` needs room for kOffsetFieldCount numbers; their order is that of kOffsetFields, the same
// that OffsetsFromText reads.
void OffsetsToArray(const RomOffsets& offsets, int32_t* out) {
  for (int i = 0; i < kOffsetFieldCount; ++i) out[i] = offsets.*kOffsetFields[i].member;
}

// Five lines, each a hexadecimal number as the offsets dialog takes it.
bool OffsetsFromText(const std::string& text, RomOffsets* offsets, std::string* error) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    fields.push_back(text.substr(start, end - start));
  }
  // The last field has no newline after it. A newline typed after the fifth line therefore makes a
  // sixth, empty field, and the text is refused.
  fields.push_back(text.substr(start));
  if (fields.size() != static_cast<std::size_t>(kOffsetFieldCount)) {
    *error = "give the five offsets: Level Start, Level Stop, Graphics, Palettes, Level Number";
    return false;
  }
  for (int i = 0; i < kOffsetFieldCount; ++i) {
    const std::string& field = fields[static_cast<std::size_t>(i)];
    std::size_t end = 0;
    // Only spaces and tabs may follow the number: "1F " passes, while "1F x" is refused. A
    // carriage return is refused too.
    if (!ParseHexOffset(field, &(offsets->*kOffsetFields[i].member), &end) ||
        field.find_first_not_of(" \t", end) != std::string::npos) {
      *error = std::string(kOffsetFields[i].label) + " \"" + field + "\" is not a hexadecimal number within 32 bits";
      return false;
    }
  }
  return true;
}

// Each cell of `shown` as its block, or faded over the tile the next save leaves under it in
// `record`.
void LevelRgba(const MirkWebRom& rom, const LevelGrid& shown, const LevelRecord& record, bool hiddenTiles,
               uint8_t* rgba) {
  // The record as saved is worked out only when it is needed; without `hiddenTiles` no cell fades
  // and the copy is never read.
  const LevelRecord saved = hiddenTiles ? RecordAsSaved(record) : record;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int kind = shown[y][x];
      const bool fade = hiddenTiles && kind >= kKindGroupSprite;
      const uint8_t* source = fade ? rom.faded.data() : rom.sheet.data();
      const int sourceWidth = fade ? kFadedWidth : kSheetWidth;
      // The faded sheet holds one run of kTileKinds blocks for each sprite kind: the second sprite
      // kind over tile 2 is block kTileKinds + 2. The mask keeps the tile's low bits, which works
      // only while kTileKinds is a power of two.
      const int block = fade ? (kind - kKindGroupSprite) * kTileKinds + (saved.cells[y][x] & (kTileKinds - 1)) : kind;
      for (int row = 0; row < kBlockSize; ++row) {
        // The blocks lie side by side in one strip, three bytes to a pixel: row 1 of block 2
        // starts at (sourceWidth + 2 * kBlockSize) * 3. The target has four bytes to a pixel and
        // is a whole level wide.
        const uint8_t* from = source + (std::size_t(row) * sourceWidth + std::size_t(block) * kBlockSize) * 3;
        uint8_t* to = rgba + ((std::size_t(y) * kBlockSize + row) * kLevelWidth + std::size_t(x) * kBlockSize) * 4;
        for (int column = 0; column < kBlockSize; ++column, from += 3, to += 4) {
          to[0] = from[0];
          to[1] = from[1];
          to[2] = from[2];
          to[3] = 0xFF;
        }
      }
    }
  }
}

// The ROM's image with the levels as edited written into the level data region, as a save
// leaves it; false with the editor's message when they do not fit or the region lies beyond
// the image's end.
bool ImageWithLevels(MirkWebRom& rom, PatchBytes* image, std::string* error) {
  // Encodes first, so that levels over the budget are refused before the image is copied. The
  // handle's own image is never touched; only `image` is written.
  EncodedLevels encoded;
  if (!rom.edits.EncodeLevels(&encoded)) {
    SaveOutcome outcome;
    outcome.status = SaveStatus::TooLarge;
    outcome.bits = encoded.bits;
    outcome.budget = encoded.budget;
    *error = DescribeSave(outcome).dialog;
    return false;
  }
  const int64_t start = rom.rom.offsets.LevStrt;
  *image = rom.rom.image;
  // The sign is tested before the cast, which would turn a negative start into a huge number. Data
  // ending exactly at the image's end fits: 50 bytes from 100 go into an image of 150 bytes but
  // not of 149.
  if (start < 0 || static_cast<uint64_t>(start) + encoded.bytes.size() > image->size()) {
    SaveOutcome outcome;
    outcome.status = SaveStatus::BeyondEnd;
    outcome.part = kLevelDataPart;
    *error = DescribeSave(outcome).dialog;
    return false;
  }
  // Overwrites in place, so the image keeps its size and whatever lies past the encoded bytes
  // keeps its old content.
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), image->begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

// 0 is the selection and 2 all levels; any other number, not just 1, means the level shown.
EditSession::Scope ScopeOf(int scope) {
  return scope == 0 ? EditSession::Scope::Selection : scope == 2 ? EditSession::Scope::AllLevels
                                                                   : EditSession::Scope::ShownLevel;
}

// RGB pixels, `width` by `height`, as opaque RGBA pixels in the result buffer.
void SetRgbaResult(const std::vector<uint8_t>& rgb, int width, int height) {
  // Three bytes become four, so two pixels grow from 6 bytes to 8. The length of `rgb` must be a
  // multiple of 3, or the last copy would run past the end.
  result.bytes.resize(rgb.size() / 3 * 4);
  for (std::size_t from = 0, to = 0; from < rgb.size(); from += 3, to += 4) {
    std::memcpy(&result.bytes[to], &rgb[from], 3);
    result.bytes[to + 3] = 0xFF;
  }
  result.width = width;
  result.height = height;
}

void SetRgbaResult(const IndexedImage& image) { SetRgbaResult(RgbPixels(image), image.width, image.height); }

}  // namespace

extern "C" {

// malloc may return null for a size of 0, so one byte is asked for instead; null then means only
// that memory ran out.
void* mirk_alloc(size_t size) { return std::malloc(size != 0 ? size : 1); }
void mirk_free(void* block) { std::free(block); }

// The pointer holds until the result buffer is next set, as that may move the bytes.
const uint8_t* mirk_result_data(void) { return result.bytes.data(); }
size_t mirk_result_size(void) { return result.bytes.size(); }
int mirk_result_width(void) { return result.width; }
int mirk_result_height(void) { return result.height; }

// Hands over no more than the header's bytes, with the full size beside them. The answer is an
// index into kOffsetPresets, or -1 when no layout fits; the result buffer is left alone.
int mirk_layout_of(const uint8_t* image, size_t size) {
  const OffsetPreset* fitting = PresetFitting(image, std::min(size, kLayoutHeaderBytes), static_cast<int64_t>(size));
  // The table is a constant of each file that includes it: told apart by name, not by address.
  for (int preset = 0; fitting != nullptr && preset < kOffsetPresetCount; ++preset) {
    if (std::strcmp(fitting->option, kOffsetPresets[preset].option) == 0) return preset;
  }
  return -1;
}

// The layout's button text goes into the result buffer and its offsets into `offsets`; an unknown
// index returns 0 and changes neither.
int mirk_preset(int preset, int32_t* offsets) {
  if (preset < 0 || preset >= kOffsetPresetCount) return 0;
  SetResult(kOffsetPresets[preset].button);
  OffsetsToArray(kOffsetPresets[preset].offsets, offsets);
  return 1;
}

// A `preset` of -1 looks for a layout that fits, an index within the table takes that layout, and
// any other number reads the offsets from `offsetsText`. On refusal it returns null with the
// reason in the result buffer; otherwise the caller owns the handle and ends it with mirk_close.
MirkWebRom* mirk_open(const uint8_t* image, size_t size, int preset, const char* offsetsText, size_t textSize) {
  if (size > kMaxPatchedFileSize) {
    Refuse(InputTooLargeText(kMaxPatchedFileSize));
    return nullptr;
  }
  RomOffsets offsets = kOriginalOffsets;
  if (preset == -1) {
    preset = mirk_layout_of(image, size);
    if (preset < 0) {
      Refuse(std::string(kNoKnownLayoutText) + "; choose a layout or type its five offsets");
      return nullptr;
    }
  }
  if (preset >= 0 && preset < kOffsetPresetCount) {
    offsets = kOffsetPresets[preset].offsets;
  } else {
    std::string error;
    if (!OffsetsFromText(std::string(offsetsText, textSize), &offsets, &error)) {
      Refuse(error);
      return nullptr;
    }
  }
  const std::string refusal = CheckOffsets(&offsets);
  if (!refusal.empty()) {
    Refuse(refusal);
    return nullptr;
  }
  auto* rom = new MirkWebRom;
  std::string error;
  if (!DecodeRomImage(PatchBytes(image, image + size), offsets, &rom->rom, &error)) {
    // No handle goes out on failure, so the half-filled one is freed here.
    delete rom;
    Refuse(error);
    return nullptr;
  }
  // A copy that later saves leave alone, unlike `rom`, so mirk_edit_patch covers everything
  // changed since opening.
  rom->opened = rom->rom.image;
  rom->edits.Load(rom->rom.levels, rom->rom.regions.levelDataLength);
  // Set after Load, so loading does not go through this counter. It captures the handle's address,
  // which stays the same until mirk_close.
  rom->edits.SetChangeListener(rom, [rom] { ++rom->changes; });
  rom->sheet.resize(kSheetPixelBytes);
  rom->faded.resize(kFadedPixelBytes);
  // Both buffers must have their full size before this, since the decoders are handed bare
  // pointers.
  DecodeSheetPixels(rom->rom.regions.chr, rom->rom.regions.palette, rom->sheet.data());
  DecodeFadedSpritePixels(rom->rom.regions.chr, rom->rom.regions.palette, rom->faded.data());
  return rom;
}

void mirk_close(MirkWebRom* rom) { delete rom; }

void mirk_offsets(const MirkWebRom* rom, int32_t* offsets) { OffsetsToArray(rom->rom.offsets, offsets); }

int32_t mirk_level_bits(MirkWebRom* rom, int level) { return ValidLevel(level) ? rom->edits.LevelBits(level) : 0; }
// A double holds whole numbers exactly up to 2 to the power 53.
double mirk_total_bits(MirkWebRom* rom) { return static_cast<double>(rom->edits.Budget(0).total); }
double mirk_budget_bits(const MirkWebRom* rom) { return static_cast<double>(BitBudget(rom->rom.regions.levelDataLength)); }

void mirk_budget_text(MirkWebRom* rom, int level) {
  BudgetFigures figures = rom->edits.Budget(ValidLevel(level) ? level : 0);
  // Level 0 only stood in to get the figures, so its own share is blanked rather than shown for a
  // level that does not exist.
  if (!ValidLevel(level)) figures.level = 0;
  SetResult(BudgetLineText(figures));
}

void mirk_level_pixels(const MirkWebRom* rom, int level, int hiddenTiles) {
  // Sized and zeroed first: 448 by 224 pixels of 4 bytes make 401,408 bytes. An invalid level
  // leaves them all zero, which is fully transparent.
  result.bytes.assign(std::size_t{kLevelWidth} * kLevelHeight * 4, 0);
  result.width = kLevelWidth;
  result.height = kLevelHeight;
  if (!ValidLevel(level)) return;
  // The level shown by the tools, with what floats over it.
  const LevelGrid shown = level == rom->session.Level() ? rom->session.ShownKinds() : ShownGrid(rom->edits.Levels(), level);
  // The record comes from the edits even while something floats, so tiles faded under floating
  // sprites are those of the level before the block lands.
  LevelRgba(*rom, shown, rom->edits.Levels().Level(level), hiddenTiles != 0, result.bytes.data());
}

void mirk_overview_pixels(const MirkWebRom* rom, int columns) {
  // Out of range counts are pulled in rather than refused: 0 becomes 1, and anything above
  // kLevelCount becomes kLevelCount.
  columns = std::clamp(columns, 1, kLevelCount);
  SetRgbaResult(OverviewImage(rom->edits.Levels(), ThumbnailSheet(SheetImage(rom->rom.regions)), columns));
}

int mirk_level_png(const MirkWebRom* rom, int level, int scale) {
  if (!ValidLevel(level) || scale < 1 || scale > kMaxPngScale) return Refuse("no such level or scale");
  // Drawn from the levels as edited, saved or not, but without what floats over them, unlike
  // mirk_level_pixels.
  const IndexedImage image = LevelImage(rom->edits.Levels(), level, SheetImage(rom->rom.regions));
  const std::vector<uint8_t> png = EncodePng(scale > 1 ? ScaleImage(image, scale) : image);
  SetResult(png.data(), png.size());
  return 1;
}

void mirk_level_file(const MirkWebRom* rom, int level) {
  // Zeroed, so an invalid level still gives a result of the full file size, all zeros.
  uint8_t bytes[kLevelFileSize] = {};
  if (ValidLevel(level)) ExportLevelRecord(rom->edits.Levels().Level(level), bytes);
  SetResult(bytes, sizeof bytes);
}

void mirk_level_text(const MirkWebRom* rom, int level) {
  SetResult(ValidLevel(level) ? LevelText(rom->edits.Levels(), level) : std::string());
}

// Patches the image as last saved, so unsaved edits take no part. The patched file goes into the
// result buffer and the handle stays as it was.
int mirk_patch_apply(const MirkWebRom* rom, const uint8_t* patch, size_t size) {
  if (size > kMaxPatchFileSize) return Refuse(InputTooLargeText(kMaxPatchFileSize));
  PatchBytes patched;
  std::string error;
  if (ApplyPatch(rom->rom.image, PatchBytes(patch, patch + size), &patched, &error) != PatchStatus::Ok) {
    return Refuse(error + "; nothing was written");
  }
  SetResult(patched.data(), patched.size());
  return 1;
}

// Compares the two images as last saved, without unsaved edits; format 1 is BPS and any other
// number IPS.
int mirk_patch_create(const MirkWebRom* original, const MirkWebRom* modified, int format) {
  PatchBytes patch;
  std::string error;
  const PatchFormat chosen = format == 1 ? PatchFormat::Bps : PatchFormat::Ips;
  if (CreatePatch(chosen, original->rom.image, modified->rom.image, &patch, &error) != PatchStatus::Ok) {
    return Refuse(error);
  }
  SetResult(patch.data(), patch.size());
  return 1;
}

// Works on the decoded ROMs as last saved, so edits count here only after mirk_edit_saved.
void mirk_diff_json(const MirkWebRom* before, const MirkWebRom* after) {
  SetResult(DiffJson(DiffRoms(before->rom, after->rom)));
}

void mirk_diff_text(const MirkWebRom* before, const MirkWebRom* after) {
  SetResult(DiffText(DiffRoms(before->rom, after->rom)));
}

int mirk_tool_count(void) { return static_cast<int>(ToolSpecs().size()); }

// Answers twice: the key is returned and the tool's name goes into the result buffer. An index out
// of range returns 0 and leaves the buffer alone.
int mirk_tool_key(int index) {
  if (index < 0 || index >= mirk_tool_count()) return 0;
  const ToolSpec& tool = ToolSpecs()[static_cast<std::size_t>(index)];
  SetResult(tool.name);
  return tool.key;
}

void mirk_tool_icon(int index) {
  SetResult(index >= 0 && index < mirk_tool_count() ? ToolSpecs()[static_cast<std::size_t>(index)].iconSvg : "");
}

void mirk_kind_pixels(const MirkWebRom* rom) { SetRgbaResult(rom->sheet, kSheetWidth, kSheetHeight); }

void mirk_edit_show_level(MirkWebRom* rom, int level) { rom->session.ShowLevel(level); }
void mirk_edit_set_kind(MirkWebRom* rom, int kind) { rom->session.SetKind(kind); }
void mirk_edit_choose_tool(MirkWebRom* rom, int index) {
  // A negative index must stop here: cast to size_t, -1 would become the largest index there is.
  if (index >= 0) rom->session.ChooseTool(static_cast<std::size_t>(index));
}

// `x` and `y` are cells, not pixels, and are ignored for events 3 and 5. Unknown event numbers do
// nothing.
void mirk_edit_pointer(MirkWebRom* rom, int event, int x, int y, int shift) {
  const CellPoint cell{x, y};
  EditSession& session = rom->session;
  switch (event) {
    case 0: session.PointerDown(cell, shift != 0); break;
    case 1: session.PointerMove(cell, shift != 0); break;
    case 2: session.PointerUp(cell, shift != 0); break;
    case 3: session.PointerLeave(); break;
    case 4: session.RightDown(cell); break;
    case 5: session.PointerLost(); break;
    default: break;
  }
}

int mirk_edit_key(MirkWebRom* rom, int keyCode, int modifiers) { return rom->session.Key(keyCode, modifiers) ? 1 : 0; }

// Writes 23 numbers, so `state` needs room for that many. The page knows them by position:
// selection at 5 to 8, outline at 9 to 12, cursor at 13 and 14, the change count last at 22. Flags
// arrive as 0 or 1.
void mirk_edit_state(MirkWebRom* rom, int32_t* state) {
  EditSession& session = rom->session;
  const CellRect& selection = session.Selection();
  const CellRect& outline = session.PreviewOutline();
  const PaintPreview* preview = session.Preview();
  const int32_t values[] = {session.Level(), session.Kind(), static_cast<int32_t>(session.CurrentTool()),
                            session.Floating(), session.Dragging(),
                            selection.x, selection.y, selection.width, selection.height,
                            outline.x, outline.y, outline.width, outline.height,
                            session.Cursor().x, session.Cursor().y, session.CursorShown(),
                            rom->edits.IsModified(), rom->edits.CanUndo(), rom->edits.CanRedo(), session.Fits(),
                            preview != nullptr, preview != nullptr ? preview->bitChange : 0, rom->changes};
  // Stops the build when a field is added or removed, since the reader's positions and buffer must
  // change with it.
  static_assert(sizeof values / sizeof values[0] == 23, "the state's fields");
  std::copy(std::begin(values), std::end(values), state);
}

void mirk_edit_budget_text(MirkWebRom* rom) { SetResult(rom->session.BudgetText()); }
void mirk_edit_news(MirkWebRom* rom) { SetResult(rom->session.TakeNews()); }
void mirk_edit_step_names(MirkWebRom* rom) { SetResult(rom->edits.UndoName() + "\n" + rom->edits.RedoName()); }
int mirk_edit_undo(MirkWebRom* rom) { return rom->session.Undo() ? 1 : 0; }
int mirk_edit_redo(MirkWebRom* rom) { return rom->session.Redo() ? 1 : 0; }

// Returns 0 with an empty result when there was nothing to copy or cut.
int mirk_edit_copy(MirkWebRom* rom, int cut) {
  const std::string text = cut != 0 ? rom->session.Cut() : rom->session.CopyText();
  SetResult(text);
  return text.empty() ? 0 : 1;
}

int mirk_edit_paste(MirkWebRom* rom, const char* text, size_t size) {
  // An empty string means the paste was taken; otherwise the session's reason is put after the
  // general rule.
  const std::string fault = rom->session.Paste(std::string(text, size));
  if (fault.empty()) return 1;
  return Refuse("The clipboard holds no block of cells to paste: rows of digits 0 to 9, all of one length, at most " +
                std::to_string(kColumns) + " by " + std::to_string(kRows) + ".\n\n" + fault);
}

void mirk_edit_select_all(MirkWebRom* rom) { rom->session.SelectAll(); }

// Only counts: the number is returned for the page to act on, and the wording goes into the result
// buffer.
int mirk_edit_replace_count(MirkWebRom* rom, int from, int to, int scope) {
  const ReplaceCount count = rom->session.CountReplace(from, to, ScopeOf(scope));
  SetResult(ReplaceCountText(count));
  return count.cells;
}

int mirk_edit_replace(MirkWebRom* rom, int from, int to, int scope) {
  // Kinds out of range replace nothing and report 0 cells.
  if (from < 0 || from >= kCellKinds || to < 0 || to >= kCellKinds) return 0;
  return rom->session.ReplaceKind(from, to, ScopeOf(scope));
}

// `kind` picks by position, 0 to 3, so the order of kKinds is part of the interface; any other
// number gives -1.
int mirk_edit_level_op(MirkWebRom* rom, int kind, int from, int to) {
  static constexpr LevelOpKind kKinds[] = {LevelOpKind::Copy, LevelOpKind::Swap, LevelOpKind::Move, LevelOpKind::Clear};
  if (kind < 0 || kind > 3) return -1;
  return rom->session.ApplyLevelOp(kKinds[kind], from, to);
}

void mirk_edit_import_file(MirkWebRom* rom, int level, const uint8_t* bytes, size_t size) {
  rom->session.ClearPreview();
  rom->edits.ImportLevel(level, bytes, size);
  rom->session.ShowLevel(level);
}

int mirk_edit_import_text(MirkWebRom* rom, int level, const char* text, size_t size) {
  if (!ValidLevel(level)) return Refuse("no such level");
  LevelGrid grid{};
  const std::string fault = ParseLevelText(std::string(text, size), &grid);
  if (!fault.empty()) return Refuse(fault);
  // Works on a copy of the level's record, so a refusal by LevelFromGrid leaves the edits
  // untouched.
  LevelRecord record = rom->edits.Levels().Level(level);
  const std::string refusal = LevelFromGrid(grid, &record);
  if (!refusal.empty()) return Refuse(refusal);
  // Comes after the last refusal, so a text that cannot be imported leaves what floats in place.
  // The preview goes before the cells beneath it change.
  rom->session.ClearPreview();
  rom->edits.BeginStep("Import Level");
  rom->edits.SetLevelRecord(level, record);
  rom->edits.EndStep();
  rom->session.ShowLevel(level);
  return 1;
}

// Changes nothing in `rom` or the edits' saved mark: the page may still fail to write the file,
// and only mirk_edit_saved settles it.
int mirk_edit_save(MirkWebRom* rom) {
  PatchBytes image;
  std::string error;
  if (!ImageWithLevels(*rom, &image, &error)) return Refuse(error);
  // Copied into the result before the move on the next line empties `image`.
  SetResult(image.data(), image.size());
  rom->unwritten = std::move(image);
  return 1;
}

void mirk_edit_saved(MirkWebRom* rom) {
  // Without a save waiting there is nothing to confirm, so a second call does no harm.
  if (rom->unwritten.empty()) return;
  std::string ignored;
  DecodedRom saved;
  // What the file now holds, as a load reads it: the comparisons and patches start from here.
  if (DecodeRomImage(std::move(rom->unwritten), rom->rom.offsets, &saved, &ignored)) rom->rom = std::move(saved);
  // Leaves the moved-from bytes in a known empty state, which the test at the top relies on.
  rom->unwritten.clear();
  rom->edits.MarkSaved();
}

int mirk_edit_patch(MirkWebRom* rom, int format) {
  PatchBytes image, patch;
  std::string error;
  if (!ImageWithLevels(*rom, &image, &error)) return Refuse(error);
  const PatchFormat chosen = format == 1 ? PatchFormat::Bps : PatchFormat::Ips;
  // Goes from the file as opened to the levels as edited, including edits not yet saved, and
  // leaves the handle as it is.
  if (CreatePatch(chosen, rom->opened, image, &patch, &error) != PatchStatus::Ok) return Refuse(error);
  SetResult(patch.data(), patch.size());
  return 1;
}

}  // extern "C"
