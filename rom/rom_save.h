#pragma once

// The one save of both front ends: the levels (or one byte) into a ROM file in place. Every step
// that can refuse comes before the backup, so that a save that cannot happen makes no backup.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "level/level_set.h"
#include "rom/rom_lock.h"

struct EncodedLevels;

enum class SaveStatus {
  Saved,
  NothingToSave,  // no ROM open, or the file holds it already (the editor's document says so)
  TooLarge,     // the levels do not fit the level data region's budget
  Busy,         // another program holds the ROM's lock
  CannotOpen,   // the file does not open for reading and writing
  BeyondEnd,    // the bytes would reach past the file's end, which is never grown
  NoBackup,     // the backup step refused the write
  WriteFailed,  // writing failed; what of it reached the file was put back
};

// What a save did. Nothing was written unless status is Saved or WriteFailed.
struct SaveOutcome {
  SaveStatus status = SaveStatus::Saved;
  std::string file;    // the ROM, as given
  std::string part;    // what was to be written: "The level data region", "The test level number byte"
  std::string reason;  // the system's reason (CannotOpen, WriteFailed) or the backup's (NoBackup)
  int32_t bits = 0;    // the stream's length, for TooLarge
  int64_t budget = 0;  // the region's bits
  std::string warning;  // a backup made, with old ones left behind

  bool Saved() const { return status == SaveStatus::Saved; }
  // The save was wanted and did not happen (NothingToSave is no failure).
  bool Failed() const { return status != SaveStatus::Saved && status != SaveStatus::NothingToSave; }
};

// Called once the write is known to be possible, just before anything is written: makes the
// backup. False refuses the write, with the reason in *error; *warning is said but refuses nothing.
using BackupStep = std::function<bool(const std::string& path, std::string* error, std::string* warning)>;

extern const char kLevelDataPart[];     // "The level data region"
extern const char kTestLevelBytePart[];  // "The test level number byte"

class RomSave {
 public:
  explicit RomSave(std::string path, BackupStep backup = nullptr);

  // Takes the ROM's lock now and holds it until the object goes: for a caller that reads the ROM
  // before it changes it. Busy when another program held it for the whole wait; otherwise Saved
  // (also when there is nothing to lock, which the write then reports). The writes take the lock
  // themselves, for as long as they run, when it is not held already.
  SaveOutcome Lock(std::chrono::milliseconds wait = kRomLockWait);

  // The count, its check, the encoding and its check of SaveLevels, on a copy of the levels:
  // TooLarge exactly when SaveLevels would refuse them, else Saved. Writes nothing.
  static SaveOutcome CheckFits(const LevelSet& levels, int32_t regionLength);

  // Count, check, encode and check again (hidden tiles may be rewritten, as by every encoding),
  // then writes the stream's bytes at `offset`, the region's start.
  // `encoded`, when given, gets the stream (its bytes are what a successful save wrote).
  SaveOutcome SaveLevels(LevelSet& levels, int32_t regionLength, int64_t offset,
                         EncodedLevels* encoded = nullptr);
  // Writes `size` bytes at `offset`; `part` names them in a message about a file too short.
  SaveOutcome WriteBytes(int64_t offset, const uint8_t* bytes, std::size_t size, const char* part);

  const std::string& Path() const { return path; }

 private:
  SaveOutcome Start(const char* part) const;

  std::string path;
  BackupStep backup;
  RomLock lock;
};

// The one table of a save's messages. `dialog` is the editor's text, lines apart; `line` is the
// one line mirk prints after the file's name. Empty for Saved and NothingToSave.
struct SaveMessage {
  std::string dialog;
  std::string line;
};
SaveMessage DescribeSave(const SaveOutcome& outcome);
