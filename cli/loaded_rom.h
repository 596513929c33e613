#pragma once

// What every mirk command that works on a ROM shares: the options that give the offsets of the
// ROM's regions, and reading the ROM as the editor loads it.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/command.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"
#include "rom/rom_read.h"

// The text of --offsets: five fields separated by commas, each one hexadecimal number (an
// optional sign and "0x", blanks around it allowed) and nothing else. False with the reason
// when the text is not that; *offsets is then unchanged.
bool ParseOffsetList(const std::string& text, RomOffsets* offsets, std::string* error);

// The options naming the offsets; every ROM command accepts them besides its own.
std::set<std::string> WithOffsetOptions(std::set<std::string> valueOptions);

// The help lines that describe them, for the commands' usage texts.
#define MIRK_OFFSETS_HELP                                                                    \
  "  --preset original|expanded   the offsets of a known layout (default: the layout the\n"  \
  "                               ROM's iNES header and size show)\n"                       \
  "  --offsets LEVSTRT,LEVSTOP,GRAPHIC,PALETTE,TSTLVLNUM\n"                                  \
  "                               the five offsets in hexadecimal, as the editor's offsets\n" \
  "                               dialog shows them\n"

// Settles the offsets the options name; without --preset and --offsets, those of the layout the
// ROM's header and size fit, and a ROM that fits no layout is refused. A negative offset is
// refused and a level data region that ends at or before its start is made one byte long, as the
// editor does. Returns kExitOk, or kExitUsage / kExitFailure after reporting what is wrong.
int OffsetsFromOptions(const ParsedArguments& parsed, const std::string& romPath,
                       RomOffsets* offsets);

// As OffsetsFromOptions, for a ROM image already in memory (`name` is what messages call it): without
// --preset and --offsets, the layout its header and size fit.
int OffsetsForImage(const ParsedArguments& parsed, const std::vector<uint8_t>& image, const std::string& name,
                    RomOffsets* offsets);

// A ROM's regions and its 50 decoded levels, as the editor holds them after loading.
struct LoadedRom {
  RomOffsets offsets;
  RomRegions regions;
  LevelSet levels;
};

// Reads the regions (bytes past the file's end read as 0) and decodes the levels. Returns
// kExitOk, or kExitFailure after reporting why the file could not be read.
int LoadRom(const std::string& path, const RomOffsets& offsets, LoadedRom* rom);

// OffsetsFromOptions, then LoadRom, for the ROM named by positional argument `romArgument`.
int LoadRomFromOptions(const ParsedArguments& parsed, std::unique_ptr<LoadedRom>* rom,
                       std::size_t romArgument = 0);

// --level N of the commands: a level number 1 to 50, returned as the level index 0 to 49.
// False when the text is not such a number.
bool LevelIndexFromText(const std::string& text, int* index);
