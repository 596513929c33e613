/*
 * Encodes a level set into the bytes of a save and refuses a stream longer than the region.
 * EncodeForSave runs the other functions in order and leaves no bytes behind on refusal.
 */
#include "rom/save_encoding.h"

#include <algorithm>

// Widened before multiplying, so 2^29 bytes give 2^32 bits; a negative length gives 0.
int64_t BitBudget(int32_t regionLength) { return std::max<int64_t>(regionLength, 0) * 8; }

int32_t CountLevelBits(LevelSet& levels) { return levels.Encode(nullptr, 0); }

int32_t EncodeLevelData(LevelSet& levels, int32_t regionLength, std::vector<uint8_t>* bytes) {
  const int32_t length = std::clamp<int32_t>(regionLength, 0, kLongestStreamBytes);
  bytes->assign(static_cast<std::size_t>(length), 0);
  const int32_t total = levels.Encode(bytes->data(), length);
  // A total of 17 bits keeps 3 bytes. A stream that does not fit leaves the buffer at its full
  // length.
  if (StreamFits(total, regionLength)) bytes->resize(static_cast<std::size_t>((total + 7) / 8));
  return total;
}

bool StreamFits(int64_t bits, int32_t regionLength) {
  // The second bound only matters if the encoder ever wrote more than its largest stream.
  return bits >= 0 && bits <= BitBudget(regionLength) && bits <= int64_t{kLongestStreamBytes} * 8;
}

bool EncodeForSave(LevelSet& levels, int32_t regionLength, EncodedLevels* out) {
  out->budget = BitBudget(regionLength);
  out->bytes.clear();
  out->bits = CountLevelBits(levels);
  if (!StreamFits(out->bits, regionLength)) return false;
  out->bits = EncodeLevelData(levels, regionLength, &out->bytes);
  if (StreamFits(out->bits, regionLength)) return true;
  out->bytes.clear();
  return false;
}
