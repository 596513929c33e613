#include "rom/rom_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int64_t BitBudget(int32_t regionLength) { return std::max<int64_t>(regionLength, 0) * 8; }

int32_t CountLevelBits(LevelSet& levels) { return levels.Encode(nullptr, 0); }

int32_t EncodeLevelData(LevelSet& levels, int32_t regionLength, std::vector<uint8_t>* bytes) {
  const int32_t length = std::clamp<int32_t>(regionLength, 0, kLongestStreamBytes);
  bytes->assign(static_cast<std::size_t>(length), 0);
  const int32_t total = levels.Encode(bytes->data(), length);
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

namespace {

// Best effort: the write has failed already, and this only undoes what of it reached the file.
void PutBack(int fd, int64_t offset, const uint8_t* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

RomWriter::~RomWriter() { Close(); }

RomWriteError RomWriter::Open(const std::string& path) {
  Close();
  // O_RDWR without O_CREAT or O_TRUNC: only an existing file, left at its length.
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return RomWriteError::Open;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    Close();
    return RomWriteError::Open;
  }
  // Devices have no meaningful size; their writes tell for themselves whether they fail.
  sized = S_ISREG(info.st_mode);
  fileSize = static_cast<int64_t>(info.st_size);
  return RomWriteError::None;
}

RomWriteError RomWriter::WriteAt(int64_t offset, const uint8_t* bytes, std::size_t size) {
  if (fd < 0) return RomWriteError::Open;
  if (offset < 0) return RomWriteError::BeyondEnd;
  if (sized && (offset > fileSize || static_cast<int64_t>(size) > fileSize - offset)) {
    return RomWriteError::BeyondEnd;
  }
  // Keep what the new bytes replace: a write that fails part-way (a full disk, a file size
  // limit) puts it back, so that a failed save leaves the ROM as it was.
  std::vector<uint8_t> replaced(size);
  std::size_t held = 0;
  while (held < size) {
    const ssize_t got = ::pread(fd, replaced.data() + held, size - held, static_cast<off_t>(offset + held));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a device may end early: there is nothing of it to put back
    held += static_cast<std::size_t>(got);
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      PutBack(fd, offset, replaced.data(), std::min(done, held));
      return RomWriteError::Write;
    }
    done += static_cast<std::size_t>(written);
  }
  return RomWriteError::None;
}

RomWriteError RomWriter::Close() {
  if (fd < 0) return RomWriteError::None;
  const int result = ::close(fd);
  fd = -1;
  return result == 0 ? RomWriteError::None : RomWriteError::Write;
}

RomWriteError WriteRomBytes(const std::string& path, int64_t offset, const uint8_t* bytes,
                            std::size_t size) {
  RomWriter writer;
  RomWriteError error = writer.Open(path);
  if (error == RomWriteError::None) error = writer.WriteAt(offset, bytes, size);
  const RomWriteError closed = writer.Close();
  return error != RomWriteError::None ? error : closed;
}
