#include "rom/rom_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "rom/rom_write.h"

namespace {

// Fills buffer[0, size) from the file at offset; what lies beyond the end of the file stays 0.
bool ReadAt(int fd, int64_t fileSize, int64_t offset, uint8_t* buffer, std::size_t size,
            std::string* error) {
  if (size == 0) return true;
  std::memset(buffer, 0, size);
  if (offset >= fileSize) return true;
  std::size_t wanted =
      static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(size), fileSize - offset));
  std::size_t done = 0;
  while (done < wanted) {
    ssize_t got = pread(fd, buffer + done, wanted - done, static_cast<off_t>(offset) + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      return false;
    }
    if (got == 0) break;  // the file shrank meanwhile: the rest reads as 0
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadRomRegions(const std::string& path, const RomOffsets& offsets, RomRegions* out,
                    std::string* error) {
  if (offsets.LevStrt < 0 || offsets.Graphic < 0 || offsets.Palette < 0 ||
      offsets.LevStop < offsets.LevStrt) {
    *error = "The ROM offsets name a negative position or a reversed level data region.";
    return false;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "Cannot open \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  bool ok = fstat(fd, &info) == 0;
  if (!ok) {
    *error = "Cannot read \"" + path + "\": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    ok = false;
    *error = "Cannot read \"" + path + "\": it is a folder.";
  }
  if (ok) {
    const int64_t fileSize = info.st_size;
    const int64_t length = int64_t{offsets.LevStop} - offsets.LevStrt;
    // The decoder never reads further than the longest stream of 50 levels, so a region named
    // up to 2 GB into a huge file costs no more memory than a real one.
    const int64_t present = std::clamp<int64_t>(fileSize - offsets.LevStrt, 0,
                                                std::min<int64_t>(length, kLongestStreamBytes));
    out->levelDataLength = static_cast<int32_t>(length);
    out->levelData.assign(static_cast<std::size_t>(present), 0);
    std::string readError;
    ok = ReadAt(fd, fileSize, offsets.Palette, out->palette, kPaletteRegionSize, &readError) &&
         ReadAt(fd, fileSize, offsets.Graphic, out->chr, kChrRegionSize, &readError) &&
         ReadAt(fd, fileSize, offsets.LevStrt, out->levelData.data(), out->levelData.size(),
                &readError);
    if (!ok) *error = "Cannot read \"" + path + "\": " + readError;
  }
  close(fd);
  return ok;
}
