#include "rom/rom_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// Whether `path` still names the file open as `file`: a writer that replaced the file while we
// waited (mirk patch apply into the ROM) leaves the lock on a file nobody else will open.
bool StillNamesFile(const std::string& path, int file) {
  struct stat opened, named;
  return ::fstat(file, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Read access is enough for flock; O_NONBLOCK keeps a named pipe from stopping the open. -1 for
// a file that does not open or is not a regular file.
int OpenRegularFile(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return -1;
  struct stat info;
  if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(file);
    return -1;
  }
  return file;
}

}  // namespace

RomLock::Result RomLock::Take(const std::string& path, std::chrono::milliseconds wait) {
  Release();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  int file = OpenRegularFile(path);
  if (file < 0) return Result::Unlocked;
  for (;;) {
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
      if (StillNamesFile(path, file)) {
        fd = file;
        return Result::Held;
      }
      ::close(file);
      file = OpenRegularFile(path);
      if (file < 0) return Result::Unlocked;
      continue;
    }
    // A file system without locks (some network ones) cannot keep two writers apart; the write
    // goes on as it did before there were locks.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(file);
      return Result::Unlocked;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(file);
      return Result::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void RomLock::Release() {
  if (fd < 0) return;
  ::close(fd);  // closing the only descriptor of the open file releases its lock
  fd = -1;
}
