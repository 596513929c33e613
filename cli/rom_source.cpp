/*
 * Works out where the data lies in a ROM and loads it from there. Offsets come from the original
 * layout, a named preset or a list of five, and pass CheckOffsets before use. LoadRom then reads
 * the regions at those offsets and decodes the levels from the level data. LoadRomFromOptions
 * joins both steps for commands that only read, while a command that saves calls them apart so it
 * can lock the ROM in between.
 */
#include "cli/rom_source.h"

#include <cstdio>
#include <sstream>

namespace {

// In the same order as `targets` in OffsetsFromOptions, since one index picks both the field and
// the name in its error message.
const char* const kOffsetNames[5] = {"LEVSTRT", "LEVSTOP", "GRAPHIC", "PALETTE", "TSTLVLNUM"};

}  // namespace

// Takes the set by value and returns it enlarged, so a command can wrap its own list right in its
// table entry.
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
  if (hasPreset) {
    if (preset->second == "expanded") {
      *offsets = kExpandedOffsets;
    } else if (preset->second != "original") {
      // \"original\" needs no branch of its own because the offsets already hold that layout.
      return ReportUsageError("--preset takes original or expanded, not \"" + preset->second + "\"");
    }
  }
  if (hasList) {
    std::vector<std::string> fields;
    std::istringstream stream(list->second);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    // getline drops an empty field after a last comma. Without this line \"1,2,3,4,5,\" would pass
    // as five fields; with it there are six and the list is refused.
    if (!list->second.empty() && list->second.back() == ',') fields.push_back(std::string());
    if (fields.size() != 5) {
      return ReportUsageError("--offsets takes five hexadecimal offsets separated by commas: "
                              "LEVSTRT,LEVSTOP,GRAPHIC,PALETTE,TSTLVLNUM");
    }
    // Pointers in the order the user types the fields, so the loop can store each one by its
    // index.
    int32_t* targets[5] = {&offsets->LevStrt, &offsets->LevStop, &offsets->Graphic,
                           &offsets->Palette, &offsets->TstLvlNum};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // A field the editor's dialog would silently turn into 0 is refused here: a script
      // should not read or write at an offset nobody meant.
      if (!ParseHexOffset(fields[i], targets[i])) {
        return ReportUsageError(std::string("--offsets: ") + kOffsetNames[i] + " \"" + fields[i] +
                                "\" is not a hexadecimal number within 32 bits");
      }
    }
  }
  // Presets and typed lists both go through this check. It takes a pointer because it may adjust
  // the offsets, so callers must use *offsets as it stands afterwards.
  const std::string refusal = CheckOffsets(offsets);
  if (!refusal.empty()) return ReportFailure(romPath, refusal);
  return kExitOk;
}

// The regions must be read before the levels are decoded from them. On failure the levels are not
// decoded, so the rom is of no use to the caller.
int LoadRom(const std::string& path, const RomOffsets& offsets, LoadedRom* rom) {
  rom->offsets = offsets;
  std::string error;
  if (!ReadRomRegions(path, offsets, &rom->regions, &error)) {
    std::fprintf(stderr, "mirk: %s\n", error.c_str());  // the message names the file
    return kExitFailure;
  }
  // The bit stream reads zeros past its buffer, so the bytes the file holds decode exactly as
  // the whole region would.
  rom->levels.Decode(rom->regions.levelData.data(),
                     static_cast<int32_t>(rom->regions.levelData.size()));
  return kExitOk;
}

int LoadRomFromOptions(const ParsedArguments& parsed, std::unique_ptr<LoadedRom>* rom) {
  // The caller must have checked that a positional argument exists.
  const std::string& romPath = parsed.positional[0];
  RomOffsets offsets;
  if (int status = OffsetsFromOptions(parsed, romPath, &offsets)) return status;
  *rom = std::make_unique<LoadedRom>();
  // *rom is set even when the load fails, so callers go by the status and not by the pointer.
  return LoadRom(romPath, offsets, rom->get());
}

// Turns the level number a user types into an index: \"1\" gives 0 and \"50\" gives 49. *index is
// unchanged on failure.
bool LevelIndexFromText(const std::string& text, int* index) {
  long long number = 0;
  if (!ParseCount(text, 1, kLevelCount, &number)) return false;
  *index = static_cast<int>(number) - 1;
  return true;
}
