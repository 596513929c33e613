#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"

// The bits the level data region holds. 64 bits wide: a hand-edited region can hold more than
// 2^31 bits.
int64_t BitBudget(int32_t regionLength);

// The first step of a save: the whole set encoded with no buffer, only counting. Like every
// encoding it may rewrite the tiles hidden under sprites.
int32_t CountLevelBits(LevelSet& levels);

// The second step: encodes into a zero-filled buffer as long as the region (at most
// kLongestStreamBytes) and returns the stream's total length in bits. When the stream fits the
// region, `bytes` holds exactly its (total + 7) / 8 bytes, the unused low bits of the last byte 0.
int32_t EncodeLevelData(LevelSet& levels, int32_t regionLength, std::vector<uint8_t>* bytes);

// True when a stream of `bits` bits can be saved into the region.
bool StreamFits(int64_t bits, int32_t regionLength);

struct EncodedLevels {
  int32_t bits = 0;     // the total of the encoding that decided; refused when above budget
  int64_t budget = 0;   // regionLength * 8
  std::vector<uint8_t> bytes;  // (bits + 7) / 8 bytes to write at the region's start
};

// Both steps of a save in their order: count, check, encode, check again (the count does not
// bound the second encoding, which starts from the set the count left). False: too large, with
// `bits` the total that did not fit.
bool EncodeForSave(LevelSet& levels, int32_t regionLength, EncodedLevels* out);

enum class RomWriteError {
  None,
  Open,       // the existing file cannot be opened for reading and writing
  BeyondEnd,  // the bytes would reach past the file's end; nothing was written
  Write,      // seeking, writing or closing failed
};

// Rewrites bytes of an existing ROM file in place. The file is never created, truncated or
// grown: a write reaching past the end of a regular file is refused before anything is written.
// Every seek, every byte and the close are checked.
class RomWriter {
 public:
  RomWriter() = default;
  RomWriter(const RomWriter&) = delete;
  RomWriter& operator=(const RomWriter&) = delete;
  ~RomWriter();

  RomWriteError Open(const std::string& path);
  // BeyondEnd when `size` bytes at `offset` would reach past the end of the open file; checked
  // by WriteAt too, and on its own before anything else (a backup) is done for the write.
  RomWriteError CheckFits(int64_t offset, std::size_t size) const;
  RomWriteError WriteAt(int64_t offset, const uint8_t* bytes, std::size_t size);
  RomWriteError Close();  // None when nothing is open

  // The system's reason for the last Open or Write error ("Permission denied", "File too
  // large"); empty for BeyondEnd, which is no error of the system's.
  const std::string& Reason() const { return reason; }

 private:
  RomWriteError Failed(RomWriteError error, int fault);

  int fd = -1;
  std::string reason;
  bool sized = false;  // a regular file, whose end is known
  int64_t fileSize = 0;
};

// Open, WriteAt and Close in one call; the first error wins, its system reason in *reason when
// given.
RomWriteError WriteRomBytes(const std::string& path, int64_t offset, const uint8_t* bytes,
                            std::size_t size, std::string* reason = nullptr);
