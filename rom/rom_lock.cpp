#include "rom/rom_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

RomLock::Result RomLock::Take(const std::string& path, std::chrono::milliseconds wait) {
  Release();
  // Read access is enough for flock; O_NONBLOCK keeps a named pipe from stopping the open.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return Result::Unlocked;
  struct stat info;
  if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(file);
    return Result::Unlocked;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
      fd = file;
      return Result::Held;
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
