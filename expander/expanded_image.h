#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rom_layouts.h"

// The game as shipped is an iNES file with one 16 KB PRG bank and one 8 KB CHR bank. The
// expanded image puts a new 16 KB PRG bank first, holding the level data, and moves everything
// else one bank further on.

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kPrgBankSize = 0x4000;
constexpr std::size_t kChrBankSize = 0x2000;
constexpr std::size_t kSourceSize = kHeaderSize + kPrgBankSize + kChrBankSize;        // 24,592
constexpr std::size_t kExpandedSize = kHeaderSize + 2 * kPrgBankSize + kChrBankSize;  // 40,976

// Header byte 4 counts the 16 KB PRG banks.
constexpr std::size_t kPrgBankCountByte = 4;
constexpr uint8_t kExpandedPrgBankCount = 2;

// The level data region of the shipped file (5,506 bytes inside its PRG bank), as the editor's
// "Original" offsets give it. In the expanded image it starts the new first bank, where the
// "Expanded" offsets find it, and its old place in the moved bank is cleared.
constexpr std::size_t kLevelDataStart = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
constexpr std::size_t kLevelDataEnd = static_cast<std::size_t>(kOriginalOffsets.LevStop);
constexpr std::size_t kLevelDataLength = kLevelDataEnd - kLevelDataStart;
constexpr std::size_t kNewBankStart = static_cast<std::size_t>(kExpandedOffsets.LevStrt);

// Every byte after the header stands one PRG bank further on in the expanded image.
constexpr std::size_t kMovedBankShift = static_cast<std::size_t>(kExpandedOffsets.Graphic - kOriginalOffsets.Graphic);

static_assert(kNewBankStart == kHeaderSize && kMovedBankShift == kPrgBankSize &&
                  kExpandedOffsets.LevStop - kExpandedOffsets.LevStrt == int32_t{kPrgBankSize} &&
                  kExpandedOffsets.Palette - kOriginalOffsets.Palette == int32_t{kPrgBankSize} &&
                  kExpandedOffsets.TstLvlNum - kOriginalOffsets.TstLvlNum == int32_t{kPrgBankSize},
              "the two presets describe the image this program writes");

// Two bytes of the shipped PRG bank's code (file offsets) are set so that the game reads its
// levels from CPU address $8000, where the new first bank is mapped.
struct BytePatch {
  std::size_t offset;
  uint8_t value;
};
constexpr BytePatch kLevelAddressPatches[] = {{0x072A, 0x00}, {0x072E, 0x80}};

// Why the first bytes of a source file (up to kSourceSize) are no ROM to expand, or "" when they
// are: an empty file, a file without an iNES header, or one whose header counts other than one
// program bank, as an image expanded already does. A header followed by less than the whole
// image is expanded, with zeros for what it lacks.
std::string SourceRefusal(const std::vector<uint8_t>& source);

// The expanded image of a source file's first kSourceSize bytes (zero where the file was
// shorter). `source` must hold exactly kSourceSize bytes.
std::vector<uint8_t> ExpandImage(const std::vector<uint8_t>& source);

// The output file's name, beside the source: a trailing ".nes" (exactly, lower case) becomes
// "_expanded.nes"; any other name gets "_expanded.nes" appended.
std::string ExpandedFileName(const std::string& sourceName);
