#pragma once

#include <set>
#include <string>

// The editor backs a ROM up before the first write of a run into it, and again whenever the file
// is no longer what the run last loaded or wrote (another program changed it): other saves of the
// same run would only copy the editor's own earlier saves and push the ROM as it was before this
// run out of the backups kept. Plain C++; the editor decides whether backups are wanted and shows
// what goes wrong.
class SessionBackups {
 public:
  // Called by the ROM's save once it knows the write can happen (the file is open for writing
  // and the bytes fit). Makes a backup when this run has made none of that file yet, or when
  // `changedByOthers` (the file is not as this run last loaded or wrote it). False, with the
  // reason in `error`, when none could be made: the ROM must then not be written. A path that
  // is not a regular file is let through without a backup: there is nothing to copy.
  // Old backups that could not be removed are named in `warning`; the backup still counts.
  bool BeforeWrite(const std::string& romPath, bool changedByOthers, std::string* error, std::string* warning);

  // Forgets the backups of this run: the next write into any ROM makes one again.
  void Clear() { backedUp.clear(); }

 private:
  std::set<std::string> backedUp;
};
