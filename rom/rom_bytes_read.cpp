/*
 * Fills a RomBytes from a file on disk, reading three places rather than the whole. The result is
 * built in a local and moved out last, so a failure leaves *out unchanged.
 */
#include "rom/rom_bytes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/file_io.h"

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
  // Cut to the bytes that arrived, as a file may be shorter than the header.
  bytes.header.resize(got);
  bytes.levelData.resize(RegionBytesHeld(offsets, bytes.fileSize));
  if (!ReadAt(file.fd(), offsets.LevStrt, bytes.levelData.data(), bytes.levelData.size(), &got, error))
    return false;
  // Cut again, since the file may have shrunk after fstat gave its size.
  bytes.levelData.resize(got);
  uint8_t testLevel = 0;
  if (!ReadAt(file.fd(), offsets.TstLvlNum, &testLevel, 1, &got, error)) return false;
  if (got == 1) bytes.testLevelByte = testLevel;
  *out = std::move(bytes);
  return true;
}
