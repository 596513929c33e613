#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "rom/save_encoding.h"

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
