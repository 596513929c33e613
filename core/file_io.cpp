#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Fault(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

// Permissions for a new file: those of the file it replaces, else what the umask allows.
mode_t NewFileMode(const std::string& path) {
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                         std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = Fault("cannot open", errno);
    return ReadResult::Failed;
  }
  bytes->clear();
  uint8_t chunk[65536];
  ReadResult result = ReadResult::Ok;
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = Fault("cannot read", errno);
      result = ReadResult::Failed;
      break;
    }
    if (got == 0) break;
    if (bytes->size() + static_cast<std::size_t>(got) > maxBytes) {
      *error = "larger than " + std::to_string(maxBytes) + " bytes";
      result = ReadResult::TooLarge;
      break;
    }
    bytes->insert(bytes->end(), chunk, chunk + got);
  }
  close(fd);
  if (result != ReadResult::Ok) bytes->clear();
  return result;
}

bool WriteFileReplacing(const std::string& path, const uint8_t* bytes, std::size_t size, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  struct stat target;
  if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    *error = "cannot write (not a regular file)";
    return false;
  }
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *error = Fault("cannot create a temporary file beside it", errno);
    return false;
  }
  bool ok = fchmod(fd, NewFileMode(path)) == 0 && WriteAll(fd, bytes, size) && fsync(fd) == 0;
  int fault = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    fault = errno;
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    fault = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    *error = Fault("cannot write", fault);
  }
  return ok;
}
