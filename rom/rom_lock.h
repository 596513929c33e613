#pragma once

// An advisory lock on a ROM file, held by every program of ours that writes into a ROM for the
// whole of its read, change and write: two writers at once would otherwise each write the levels
// they read, and the one to finish last would undo the other's change.

#include <chrono>
#include <string>

// How long a writer waits for another one to finish before it gives up.
constexpr std::chrono::milliseconds kRomLockWait{2000};

class RomLock {
 public:
  enum class Result {
    Held,      // this object holds the lock until Release or its end
    Busy,      // another program held it for the whole wait
    Unlocked,  // no lock to take: the file is missing, unreadable or not a regular file
  };

  RomLock() = default;
  RomLock(const RomLock&) = delete;
  RomLock& operator=(const RomLock&) = delete;
  ~RomLock() { Release(); }

  // Takes the exclusive lock of the file at `path`, waiting up to `wait` for another holder. A
  // file that cannot be locked is left to the write, which then says why it cannot write.
  Result Take(const std::string& path, std::chrono::milliseconds wait = kRomLockWait);
  void Release();
  bool IsHeld() const { return fd >= 0; }

 private:
  int fd = -1;
};
