#include "rom/rom_bytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/file_io.h"

namespace {

// The length of the level data region's part that lies inside a file of `fileSize` bytes.
std::size_t RegionBytesHeld(const RomOffsets& offsets, int64_t fileSize) {
  const int64_t end = std::min<int64_t>(offsets.LevStop, fileSize);
  if (end <= offsets.LevStrt) return 0;
  return static_cast<std::size_t>(std::min<int64_t>(end - offsets.LevStrt, kMaxCheckedRegionBytes));
}

}  // namespace

RomBytes RomBytesOf(const uint8_t* file, std::size_t size, const RomOffsets& offsets) {
  RomBytes out;
  out.fileSize = static_cast<int64_t>(size);
  out.header.assign(file, file + std::min(size, kLayoutHeaderBytes));
  const std::size_t held = RegionBytesHeld(offsets, out.fileSize);
  if (held > 0) out.levelData.assign(file + offsets.LevStrt, file + offsets.LevStrt + held);
  if (offsets.TstLvlNum < out.fileSize) out.testLevelByte = file[offsets.TstLvlNum];
  return out;
}

bool ReadRomBytes(const std::string& path, const RomOffsets& offsets, RomBytes* out, std::string* error) {
  FileHandle file;
  if (!OpenForReading(path, &file, error)) return false;
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) {
    *error = std::string("cannot read (") + std::strerror(errno) + ")";
    return false;
  }
  RomBytes bytes;
  bytes.fileSize = info.st_size;
  std::size_t got = 0;
  bytes.header.resize(kLayoutHeaderBytes);
  if (!ReadAt(file.fd(), 0, bytes.header.data(), bytes.header.size(), &got, error)) return false;
  bytes.header.resize(got);
  bytes.levelData.resize(RegionBytesHeld(offsets, bytes.fileSize));
  if (!ReadAt(file.fd(), offsets.LevStrt, bytes.levelData.data(), bytes.levelData.size(), &got, error))
    return false;
  bytes.levelData.resize(got);
  uint8_t testLevel = 0;
  if (!ReadAt(file.fd(), offsets.TstLvlNum, &testLevel, 1, &got, error)) return false;
  if (got == 1) bytes.testLevelByte = testLevel;
  *out = std::move(bytes);
  return true;
}
