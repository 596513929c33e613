#include "web/mirk_web.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/level_bit_counts.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "level/record_as_saved.h"
#include "patch/patch.h"
#include "render/level_overview.h"
#include "render/level_picture.h"
#include "render/png_file.h"
#include "render/tile_pixels.h"
#include "rom/rom_image.h"
#include "rom/save_encoding.h"

struct MirkWebRom {
  std::vector<uint8_t> image;
  RomOffsets offsets;
  RomRegions regions;
  LevelSet levels;
  LevelBitCounts bitCounts;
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
Result result;

void SetResult(const uint8_t* data, std::size_t size, int width = 0, int height = 0) {
  result.bytes.assign(data, data + size);
  result.width = width;
  result.height = height;
}
void SetResult(const std::string& text) {
  SetResult(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
int Refuse(const std::string& reason) {
  SetResult(reason);
  return 0;
}
bool ValidLevel(int level) { return level >= 0 && level < kLevelCount; }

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
  fields.push_back(text.substr(start));
  if (fields.size() != static_cast<std::size_t>(kOffsetFieldCount)) {
    *error = "give the five offsets: Level Start, Level Stop, Graphics, Palettes, Level Number";
    return false;
  }
  for (int i = 0; i < kOffsetFieldCount; ++i) {
    const std::string& field = fields[static_cast<std::size_t>(i)];
    std::size_t end = 0;
    if (!ParseHexOffset(field, &(offsets->*kOffsetFields[i].member), &end) ||
        field.find_first_not_of(" \t", end) != std::string::npos) {
      *error = std::string(kOffsetFields[i].label) + " \"" + field + "\" is not a hexadecimal number within 32 bits";
      return false;
    }
  }
  return true;
}

// Each cell of a level as its block, or faded over the tile the next save leaves under it.
void LevelRgba(const MirkWebRom& rom, int level, bool hiddenTiles, uint8_t* rgba) {
  std::vector<uint8_t> sheet(kSheetPixelBytes), faded(kFadedPixelBytes);
  DecodeSheetPixels(rom.regions.chr, rom.regions.palette, sheet.data());
  DecodeFadedSpritePixels(rom.regions.chr, rom.regions.palette, faded.data());
  const LevelGrid shown = ShownGrid(rom.levels, level);
  const LevelRecord saved = RecordAsSaved(rom.levels.Level(level));
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int kind = shown[y][x];
      const bool fade = hiddenTiles && kind >= kKindGroupSprite;
      const uint8_t* source = fade ? faded.data() : sheet.data();
      const int sourceWidth = fade ? kFadedWidth : kSheetWidth;
      const int block = fade ? (kind - kKindGroupSprite) * kTileKinds + (saved.cells[y][x] & (kTileKinds - 1)) : kind;
      for (int row = 0; row < kBlockSize; ++row) {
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

void SetRgbaResult(const IndexedImage& image) {
  const std::vector<uint8_t> rgb = RgbPixels(image);
  result.bytes.resize(rgb.size() / 3 * 4);
  for (std::size_t from = 0, to = 0; from < rgb.size(); from += 3, to += 4) {
    std::memcpy(&result.bytes[to], &rgb[from], 3);
    result.bytes[to + 3] = 0xFF;
  }
  result.width = image.width;
  result.height = image.height;
}

}  // namespace

extern "C" {

void* mirk_alloc(size_t size) { return std::malloc(size != 0 ? size : 1); }
void mirk_free(void* block) { std::free(block); }

const uint8_t* mirk_result_data(void) { return result.bytes.data(); }
size_t mirk_result_size(void) { return result.bytes.size(); }
int mirk_result_width(void) { return result.width; }
int mirk_result_height(void) { return result.height; }

int mirk_layout_of(const uint8_t* image, size_t size) {
  const OffsetPreset* fitting = PresetFitting(image, std::min(size, kLayoutHeaderBytes), static_cast<int64_t>(size));
  // The table is a constant of each file that includes it: told apart by name, not by address.
  for (int preset = 0; fitting != nullptr && preset < kOffsetPresetCount; ++preset) {
    if (std::strcmp(fitting->option, kOffsetPresets[preset].option) == 0) return preset;
  }
  return -1;
}

int mirk_preset(int preset, int32_t* offsets) {
  if (preset < 0 || preset >= kOffsetPresetCount) return 0;
  SetResult(kOffsetPresets[preset].button);
  OffsetsToArray(kOffsetPresets[preset].offsets, offsets);
  return 1;
}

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
  rom->image.assign(image, image + size);
  rom->offsets = offsets;
  std::string error;
  if (!ReadImageRegions(rom->image.data(), rom->image.size(), offsets, &rom->regions, &rom->levels, &error)) {
    delete rom;
    Refuse(error);
    return nullptr;
  }
  return rom;
}

void mirk_close(MirkWebRom* rom) { delete rom; }

void mirk_offsets(const MirkWebRom* rom, int32_t* offsets) { OffsetsToArray(rom->offsets, offsets); }

int32_t mirk_level_bits(MirkWebRom* rom, int level) {
  return ValidLevel(level) ? rom->bitCounts.Level(rom->levels, level) : 0;
}
double mirk_total_bits(MirkWebRom* rom) { return static_cast<double>(rom->bitCounts.Total(rom->levels)); }
double mirk_budget_bits(const MirkWebRom* rom) { return static_cast<double>(BitBudget(rom->regions.levelDataLength)); }

void mirk_budget_text(MirkWebRom* rom, int level) {
  BudgetFigures figures;
  figures.total = rom->bitCounts.Total(rom->levels);
  figures.budget = BitBudget(rom->regions.levelDataLength);
  figures.level = ValidLevel(level) ? rom->bitCounts.Level(rom->levels, level) : 0;
  SetResult(BudgetLineText(figures));
}

void mirk_level_pixels(const MirkWebRom* rom, int level, int hiddenTiles) {
  result.bytes.assign(std::size_t{kLevelWidth} * kLevelHeight * 4, 0);
  result.width = kLevelWidth;
  result.height = kLevelHeight;
  if (ValidLevel(level)) LevelRgba(*rom, level, hiddenTiles != 0, result.bytes.data());
}

void mirk_overview_pixels(const MirkWebRom* rom, int columns) {
  columns = std::clamp(columns, 1, kLevelCount);
  SetRgbaResult(OverviewImage(rom->levels, ThumbnailSheet(SheetImage(rom->regions)), columns));
}

int mirk_level_png(const MirkWebRom* rom, int level, int scale) {
  if (!ValidLevel(level) || scale < 1 || scale > kMaxPngScale) return Refuse("no such level or scale");
  const IndexedImage image = LevelImage(rom->levels, level, SheetImage(rom->regions));
  const std::vector<uint8_t> png = EncodePng(scale > 1 ? ScaleImage(image, scale) : image);
  SetResult(png.data(), png.size());
  return 1;
}

void mirk_level_file(const MirkWebRom* rom, int level) {
  uint8_t bytes[kLevelFileSize] = {};
  if (ValidLevel(level)) ExportLevelRecord(rom->levels.Level(level), bytes);
  SetResult(bytes, sizeof bytes);
}

void mirk_level_text(const MirkWebRom* rom, int level) {
  SetResult(ValidLevel(level) ? LevelText(rom->levels, level) : std::string());
}

int mirk_patch_apply(const MirkWebRom* rom, const uint8_t* patch, size_t size) {
  if (size > kMaxPatchFileSize) return Refuse(InputTooLargeText(kMaxPatchFileSize));
  PatchBytes patched;
  std::string error;
  if (ApplyPatch(rom->image, PatchBytes(patch, patch + size), &patched, &error) != PatchStatus::Ok) {
    return Refuse(error + "; nothing was written");
  }
  SetResult(patched.data(), patched.size());
  return 1;
}

int mirk_patch_create(const MirkWebRom* original, const MirkWebRom* modified, int format) {
  PatchBytes patch;
  std::string error;
  const PatchFormat chosen = format == 1 ? PatchFormat::Bps : PatchFormat::Ips;
  if (CreatePatch(chosen, original->image, modified->image, &patch, &error) != PatchStatus::Ok) {
    return Refuse(error);
  }
  SetResult(patch.data(), patch.size());
  return 1;
}

}  // extern "C"
