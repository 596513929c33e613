#pragma once

// What a file on disk holds at one moment, to tell later whether another program changed it: its
// kind, its size and a hash of its bytes. The modification time is left out: it changes when
// nothing else does (touch), and within one clock tick of the file system it may not change at
// all when the bytes do.

#include <cstdint>
#include <string>

struct FileStamp {
  enum class Kind { Missing, Regular, Other };  // Other: a folder, a device, an unreadable file
  Kind kind = Kind::Missing;
  uint64_t size = 0;
  uint64_t hash = 0;  // FNV-1a of the bytes; 0 unless Regular

  bool operator==(const FileStamp& other) const {
    return kind == other.kind && size == other.size && hash == other.hash;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// Stamps the file at `path` (a file-system path), following symbolic links. Only regular files
// are read.
FileStamp StampFile(const std::string& path);
