#pragma once

#include <cstddef>
#include <cstdint>

#include "core/rom_layouts.h"

// The two known layouts by name: the offsets dialog's buttons and mirk's --preset. A file is of a
// layout when its iNES header counts the layout's 16 KB program banks and the file is exactly
// the layout's size.
struct OffsetPreset {
  const char* button;  // the offsets dialog's button
  const char* option;  // mirk's --preset value
  RomOffsets offsets;
  int programBanks;    // the header's count of 16 KB program banks
  int64_t fileSize;    // the whole file, header included
};
constexpr int kOffsetPresetCount = 2;
constexpr OffsetPreset kOffsetPresets[kOffsetPresetCount] = {
    {"Original", "original", kOriginalOffsets, 1, 24592},
    {"Expanded", "expanded", kExpandedOffsets, 2, 40976}};

// The bytes of an iNES header that tell the layout: the "NES" signature, 0x1A, the bank count.
constexpr std::size_t kLayoutHeaderBytes = 5;

// The preset whose layout the file fits, from its first bytes (at most kLayoutHeaderBytes are
// looked at; fewer fit nothing) and its size; nullptr when it fits none.
const OffsetPreset* PresetFitting(const uint8_t* header, std::size_t headerBytes, int64_t fileSize);

// Why a file of neither layout is not read without offsets named, in the words of every front end
// (each adds how its user names the offsets).
constexpr char kNoKnownLayoutText[] =
    "not a ROM of a known layout (an iNES header with one 16 KB program bank and 24,592 bytes is "
    "original, two banks and 40,976 bytes expanded)";

// The five offsets in the order of the record, each with the names it goes by: the offsets
// dialog's label, the offsets file's key ("<index>_<key>"), and its name in mirk's --offsets list.
struct OffsetField {
  int32_t RomOffsets::*member;
  const char* label;
  const char* key;
  const char* listName;
};
constexpr int kOffsetFieldCount = 5;
constexpr OffsetField kOffsetFields[kOffsetFieldCount] = {
    {&RomOffsets::LevStrt, "Level Start", "LevStrt", "LEVSTRT"},
    {&RomOffsets::LevStop, "Level Stop", "LevStop", "LEVSTOP"},
    {&RomOffsets::Graphic, "Graphics", "Graphic", "GRAPHIC"},
    {&RomOffsets::Palette, "Palettes", "Palette", "PALETTE"},
    {&RomOffsets::TstLvlNum, "Level Number", "TstLvlNum", "TSTLVLNUM"}};

#include <cstddef>
#include <string>

// Reads the text of an offsets field as a hexadecimal number, the way wcstol(text, nullptr, 16)
// does: leading white space, an optional sign, an optional "0x" or "0X", then hexadecimal digits
// up to the first other character. Fails (leaving *value alone) when no digit was taken or the
// signed result lies outside the signed 32-bit range. *end, when given, receives the index just
// past the last digit taken.
bool ParseHexOffset(const std::string& text, int32_t* value, std::size_t* end = nullptr);

// Makes the level data region at least one byte long: a LevStop at or below LevStrt becomes
// LevStrt + 1 (LevStrt itself when that would leave the 32-bit range, an empty region).
void RepairLevelStop(RomOffsets* offsets);

// Offsets that may come from a hand-edited offsets file: a negative offset is refused, and a
// reversed or empty level data region is repaired as above. Returns an empty string when the
// offsets can be used, otherwise a message naming the offending offset.
std::string CheckOffsets(RomOffsets* offsets);
