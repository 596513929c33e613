#include "rom/rom_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/file_io.h"

RomWriter::~RomWriter() { Close(); }

RomWriteError RomWriter::Failed(RomWriteError error, int fault) {
  reason = fault != 0 ? std::strerror(fault) : std::string();
  return error;
}

RomWriteError RomWriter::Open(const std::string& path) {
  Close();
  reason.clear();
  // Another user's link in a shared folder is refused as the system's fs.protected_symlinks
  // refuses it, also where that is switched off.
  if (IsProtectedLink(path)) return Failed(RomWriteError::Open, EACCES);
  // O_RDWR without O_CREAT or O_TRUNC: only an existing file, left at its length.
  fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Failed(RomWriteError::Open, errno);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int fault = errno;
    Close();
    return Failed(RomWriteError::Open, fault);
  }
  // Devices have no meaningful size; their writes tell for themselves whether they fail.
  sized = S_ISREG(info.st_mode);
  fileSize = static_cast<int64_t>(info.st_size);
  return RomWriteError::None;
}

RomWriteError RomWriter::CheckFits(int64_t offset, std::size_t size) const {
  if (fd < 0) return RomWriteError::Open;
  if (offset < 0) return RomWriteError::BeyondEnd;
  if (sized && (offset > fileSize || static_cast<int64_t>(size) > fileSize - offset)) {
    return RomWriteError::BeyondEnd;
  }
  return RomWriteError::None;
}

RomWriteError RomWriter::WriteAt(int64_t offset, const uint8_t* bytes, std::size_t size) {
  if (const RomWriteError refused = CheckFits(offset, size); refused != RomWriteError::None) {
    return Failed(refused, 0);
  }
  // Keep what the new bytes replace: a write that fails part-way (a full disk, a file size
  // limit) puts it back, so that a failed save leaves the ROM as it was.
  std::vector<uint8_t> replaced(size);
  std::size_t held = 0;
  std::string ignored;
  // A device may end early or refuse reads: there is then nothing of it to put back.
  if (!ReadAt(fd, offset, replaced.data(), size, &held, &ignored)) held = 0;
  std::size_t done = 0;
  int fault = 0;
  if (!::WriteAt(fd, offset, bytes, size, &done, &fault)) {
    // Best effort: the write has failed already, and this only undoes what of it reached the file.
    std::size_t putBack = 0;
    int ignoredFault = 0;
    ::WriteAt(fd, offset, replaced.data(), std::min(done, held), &putBack, &ignoredFault);
    return Failed(RomWriteError::Write, fault);
  }
  return RomWriteError::None;
}

RomWriteError RomWriter::Close() {
  if (fd < 0) return RomWriteError::None;
  const int result = ::close(fd);
  const int fault = errno;
  fd = -1;
  return result == 0 ? RomWriteError::None : Failed(RomWriteError::Write, fault);
}

RomWriteError WriteRomBytes(const std::string& path, int64_t offset, const uint8_t* bytes,
                            std::size_t size, std::string* reason) {
  RomWriter writer;
  RomWriteError error = writer.Open(path);
  if (error == RomWriteError::None) error = writer.WriteAt(offset, bytes, size);
  std::string why = writer.Reason();
  const RomWriteError closed = writer.Close();
  if (error == RomWriteError::None) {
    error = closed;
    why = writer.Reason();
  }
  if (reason != nullptr) *reason = why;
  return error;
}
