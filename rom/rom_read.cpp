#include "rom/rom_read.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/file_io.h"
#include "level/bit_reader.h"
#include "rom/rom_image.h"

namespace {

// Fills buffer[0, size) from the file at offset; what lies beyond the end of the file stays 0.
bool ReadRegion(int fd, int64_t offset, uint8_t* buffer, std::size_t size, std::string* error) {
  std::memset(buffer, 0, size);
  std::size_t got = 0;
  return ReadAt(fd, offset, buffer, size, &got, error);
}

// The level data region of an open file, read a piece at a time as the decoder asks for it.
// Beyond the region's end or the file's end it gives nothing, which the decoder reads as zeros.
class FileRegionSource : public ByteSource {
 public:
  FileRegionSource(int fd, int64_t offset, int64_t length) : fd_(fd), next_(offset), left_(length) {}

  const uint8_t* NextBytes(std::size_t* size) override {
    *size = 0;
    if (left_ <= 0 || failed_) return buffer_.data();
    const std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(left_, kPiece));
    buffer_.resize(wanted);
    std::size_t got = 0;
    if (!ReadAt(fd_, next_, buffer_.data(), wanted, &got, &error_)) {
      failed_ = true;
      return buffer_.data();
    }
    next_ += static_cast<int64_t>(got);
    left_ = got < wanted ? 0 : left_ - static_cast<int64_t>(got);  // a short read: the file ended
    *size = got;
    return buffer_.data();
  }

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  // Larger than the region of either layout, so that a real ROM's levels take one read.
  static constexpr int64_t kPiece = 1 << 16;
  int fd_;
  int64_t next_;
  int64_t left_;
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace

bool ReadRomRegions(const std::string& path, const RomOffsets& offsets, RomRegions* out,
                    LevelSet* levels, std::string* error) {
  if (const char* fault = RegionOffsetsFault(offsets)) {
    *error = fault;
    return false;
  }
  FileHandle file;
  if (!OpenForReading(path, &file, error)) return false;
  const int64_t length = int64_t{offsets.LevStop} - offsets.LevStrt;
  out->levelDataLength = static_cast<int32_t>(length);
  if (!ReadRegion(file.fd(), offsets.Palette, out->palette, kPaletteRegionSize, error) ||
      !ReadRegion(file.fd(), offsets.Graphic, out->chr, kChrRegionSize, error)) {
    return false;
  }
  FileRegionSource levelData(file.fd(), offsets.LevStrt, length);
  levels->Decode(levelData);
  if (levelData.failed()) {
    *error = levelData.error();
    return false;
  }
  return true;
}

const OffsetPreset* PresetOfFile(const std::string& path, std::string* error) {
  error->clear();
  FileHandle file;
  if (!OpenForReading(path, &file, error)) return nullptr;
  struct stat info;
  if (::fstat(file.fd(), &info) != 0) return nullptr;
  uint8_t header[kLayoutHeaderBytes] = {};
  std::size_t got = 0;
  if (!ReadAt(file.fd(), 0, header, sizeof header, &got, error)) return nullptr;
  return PresetFitting(header, got, static_cast<int64_t>(info.st_size));
}
