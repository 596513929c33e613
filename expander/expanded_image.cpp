/*
 * Checks a source, builds the two-bank image from it in memory and names the output. SourceRefusal
 * must see the bytes before they are padded, or an empty file could not be told from a short one;
 * ExpandImage needs them padded to kSourceSize, since it copies by fixed offsets.
 */
#include "expanded_image.h"

#include <algorithm>
#include <iterator>

std::string SourceRefusal(const std::vector<uint8_t>& source) {
  static const uint8_t kInesSignature[] = {'N', 'E', 'S', 0x1A};
  if (source.empty()) return "it is empty";
  // The size test comes first, so that the signature and the bank count byte can be read.
  if (source.size() < kHeaderSize || !std::equal(std::begin(kInesSignature), std::end(kInesSignature), source.begin())) {
    return "it has no iNES header";
  }
  const unsigned banks = source[kPrgBankCountByte];
  if (banks == kExpandedPrgBankCount) return "it is expanded already (its header counts 2 program banks)";
  if (banks != 1) return "its header counts " + std::to_string(banks) + " program banks, not 1";
  return "";
}

std::vector<uint8_t> ExpandImage(const std::vector<uint8_t>& source) {
  std::vector<uint8_t> image(kExpandedSize, 0);

  std::copy_n(source.begin(), kHeaderSize, image.begin());
  image[kPrgBankCountByte] = kExpandedPrgBankCount;

  // The new first bank: the level data, then zeros to the bank's end.
  std::copy_n(source.begin() + kLevelDataStart, kLevelDataLength, image.begin() + kNewBankStart);

  // The shipped PRG and CHR banks, moved one bank on, with the old level data cleared.
  std::copy(source.begin() + kHeaderSize, source.begin() + kSourceSize,
            image.begin() + kHeaderSize + kMovedBankShift);
  // Must follow the copy above, which brought the old level data along.
  std::fill_n(image.begin() + kLevelDataStart + kMovedBankShift, kLevelDataLength, uint8_t{0});
  for (const BytePatch& patch : kLevelAddressPatches) {
    // Patch offsets count in the shipped file: 0x072A lands at 0x472A in the image.
    image[patch.offset + kMovedBankShift] = patch.value;
  }
  return image;
}

std::string ExpandedFileName(const std::string& sourceName) {
  static const std::string kNesEnding = ".nes";
  static const std::string kExpandedEnding = "_expanded.nes";
  const bool endsInNes =
      sourceName.size() >= kNesEnding.size() &&
      sourceName.compare(sourceName.size() - kNesEnding.size(), kNesEnding.size(), kNesEnding) == 0;
  // "game.nes" keeps 4 characters and becomes "game_expanded.nes"; "game.NES" becomes
  // "game.NES_expanded.nes".
  const std::size_t stemLength = endsInNes ? sourceName.size() - kNesEnding.size() : sourceName.size();
  return sourceName.substr(0, stemLength) + kExpandedEnding;
}
