#pragma once

// What a file on disk holds at one moment, to tell later whether another program changed it,
// without reading more of it than the parts that matter: its kind, its identity (device and
// inode: a file put in its place is another one), its size, its modification time and a hash of
// the byte ranges given. A change outside those ranges shows through the time; one made within
// the same tick of the file system's clock as the stamp, with the size kept, can only show
// through the ranges.

#include <cstdint>
#include <string>
#include <vector>

struct ByteRange {
  int64_t offset = 0;
  int64_t size = 0;
};

struct FileStamp {
  enum class Kind { Missing, Regular, Other };  // Other: a folder, a device, an unreadable file
  Kind kind = Kind::Missing;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  uint64_t hash = 0;  // FNV-1a of the ranges' bytes (those within the file); 0 unless Regular

  bool operator==(const FileStamp& other) const {
    return kind == other.kind && device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds &&
           hash == other.hash;
  }
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// Stamps the file at `path` (a file-system path), following symbolic links. Of a regular file
// only the given ranges are read; *bytesRead, when given, receives how many bytes that was.
FileStamp StampFile(const std::string& path, const std::vector<ByteRange>& ranges,
                    uint64_t* bytesRead = nullptr);
