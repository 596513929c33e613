/*
 * Turns a command's options into a loaded ROM. The offsets are settled first, from a preset, a
 * list or the layout the file itself fits, because reading the regions depends on them.
 * LoadRomFromOptions runs both steps and stops at the first nonzero status. Problems are reported
 * where they are found, so callers only pass the status on.
 */
#include "cli/loaded_rom.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Without offsets named, a ROM of neither layout would be read, and written, at offsets meant
// for another file.
const std::string kNoKnownLayout = std::string(kNoKnownLayoutText) +
                                   "; name its offsets with --preset original|expanded or --offsets "
                                   "LEVSTRT,LEVSTOP,GRAPHIC,PALETTE,TSTLVLNUM";

bool OnlyBlanks(const std::string& text, std::size_t from) {
  return text.find_first_not_of(" \t", from) == std::string::npos;
}

}  // namespace

bool ParseOffsetList(const std::string& text, RomOffsets* offsets, std::string* error) {
  std::vector<std::string> fields;
  std::istringstream stream(text);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  // getline yields no field after a final comma, so "1,2,3,4,5," would pass as five fields. Adding
  // the empty one makes six, and the count check refuses it.
  if (!text.empty() && text.back() == ',') fields.push_back(std::string());
  if (fields.size() != static_cast<std::size_t>(kOffsetFieldCount)) {
    *error = "--offsets takes five hexadecimal offsets separated by commas: "
             "LEVSTRT,LEVSTOP,GRAPHIC,PALETTE,TSTLVLNUM";
    return false;
  }
  // Works on a copy, so a bad third field does not leave the caller with two new offsets and three
  // old ones.
  RomOffsets parsed = *offsets;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const OffsetField& field = kOffsetFields[i];
    // A field the editor's dialog would silently turn into 0, or read only up to the first
    // stray character, is refused here: a script must not read or write at an offset nobody
    // meant.
    std::size_t end = 0;
    // end is where the number stopped; anything but blanks or tabs from there on refuses the
    // field.
    if (!ParseHexOffset(fields[i], &(parsed.*field.member), &end) || !OnlyBlanks(fields[i], end)) {
      *error = std::string("--offsets: ") + field.listName + " \"" + fields[i] +
               "\" is not a hexadecimal number within 32 bits";
      return false;
    }
  }
  *offsets = parsed;
  return true;
}

std::set<std::string> WithOffsetOptions(std::set<std::string> valueOptions) {
  valueOptions.insert("--preset");
  valueOptions.insert("--offsets");
  return valueOptions;
}

int OffsetsFromOptions(const ParsedArguments& parsed, const std::string& romPath,
                       RomOffsets* offsets) {
  const auto preset = parsed.options.find("--preset");
  const auto list = parsed.options.find("--offsets");
  const bool hasPreset = preset != parsed.options.end();
  const bool hasList = list != parsed.options.end();
  if (hasPreset && hasList) return ReportUsageError("--preset and --offsets cannot be used together");
  *offsets = kOriginalOffsets;
  if (!hasPreset && !hasList) {
    std::string error;
    const OffsetPreset* fitting = PresetOfFile(romPath, &error);
    // Tested before the null check, so that a file that cannot be read is reported with its own
    // fault and not as an unknown layout.
    if (!error.empty()) return ReportFailure(romPath, error);
    if (fitting == nullptr) return ReportFailure(romPath, kNoKnownLayout);
    *offsets = fitting->offsets;
  }
  if (hasPreset) {
    const OffsetPreset* chosen = nullptr;
    for (const OffsetPreset& known : kOffsetPresets)
      if (preset->second == known.option) chosen = &known;
    if (chosen == nullptr)
      return ReportUsageError("--preset takes original or expanded, not \"" + preset->second + "\"");
    *offsets = chosen->offsets;
  }
  if (hasList) {
    std::string error;
    if (!ParseOffsetList(list->second, offsets, &error)) return ReportUsageError(error);
  }
  // Runs whichever way the offsets were chosen. It gets a pointer because it may adjust them as
  // well as refuse them.
  const std::string refusal = CheckOffsets(offsets);
  if (!refusal.empty()) return ReportFailure(romPath, refusal);
  return kExitOk;
}

// When an option names the offsets, OffsetsFromOptions does not open any file and uses the name
// for messages only, so an image in memory can share it.
int OffsetsForImage(const ParsedArguments& parsed, const std::vector<uint8_t>& image, const std::string& name,
                    RomOffsets* offsets) {
  if (parsed.options.count("--preset") != 0 || parsed.options.count("--offsets") != 0) {
    return OffsetsFromOptions(parsed, name, offsets);
  }
  // The smaller size keeps an image shorter than the header from being read past its end; the full
  // size goes along separately.
  const OffsetPreset* fitting =
      PresetFitting(image.data(), std::min(image.size(), kLayoutHeaderBytes), static_cast<int64_t>(image.size()));
  if (fitting == nullptr) return ReportFailure(name, kNoKnownLayout);
  *offsets = fitting->offsets;
  return kExitOk;
}

int LoadRom(const std::string& path, const RomOffsets& offsets, LoadedRom* rom) {
  rom->offsets = offsets;
  std::string error;
  if (!ReadRomRegions(path, offsets, &rom->regions, &rom->levels, &error)) {
    return ReportFailure(path, error);
  }
  return kExitOk;
}

// parsed.positional must hold more than romArgument entries, which the caller checks. If the
// offsets are refused, *rom is left as it was; if reading fails, it already holds a new object
// that is not fully loaded, so the status decides whether it may be used.
int LoadRomFromOptions(const ParsedArguments& parsed, std::unique_ptr<LoadedRom>* rom,
                       std::size_t romArgument) {
  const std::string& romPath = parsed.positional[romArgument];
  RomOffsets offsets;
  if (int status = OffsetsFromOptions(parsed, romPath, &offsets)) return status;
  *rom = std::make_unique<LoadedRom>();
  return LoadRom(romPath, offsets, rom->get());
}

bool LevelIndexFromText(const std::string& text, int* index) {
  long long number = 0;
  // The range check comes before the cast, so the result lies between 0 and 49: "1" gives 0 and
  // "50" gives 49. On failure *index is unchanged.
  if (!ParseCount(text, 1, kLevelCount, &number)) return false;
  *index = static_cast<int>(number) - 1;
  return true;
}
