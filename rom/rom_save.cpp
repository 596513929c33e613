/*
 * Carries a save from encoded levels to bytes in the ROM file, reporting each result as a
 * SaveOutcome. SaveLevels encodes first and hands a stream that fits to WriteBytes, which takes
 * the lock, opens the file, checks the range, runs the backup and writes, in that order. A lock
 * taken earlier through Lock is reused by later writes.
 */
#include "rom/rom_save.h"

#include <memory>
#include <utility>

#include "rom/rom_write.h"

RomSave::RomSave(std::string romPath, BackupStep backupStep)
    : path(std::move(romPath)), backup(std::move(backupStep)) {}

SaveOutcome RomSave::Start(const char* part) const {
  SaveOutcome outcome;
  outcome.file = path;
  outcome.part = part;
  return outcome;
}

SaveOutcome RomSave::Lock(std::chrono::milliseconds wait) {
  SaveOutcome outcome = Start(kLevelDataPart);
  // Only Busy changes the status; any other result of Take leaves it at Saved, and a second call
  // while the lock is held does nothing.
  if (!lock.IsHeld() && lock.Take(path, wait) == RomLock::Result::Busy) outcome.status = SaveStatus::Busy;
  return outcome;
}

SaveOutcome RomSave::CheckFits(const LevelSet& levels, int32_t regionLength) {
  // The save rewrites hidden tiles as it counts; the copy takes them, so the levels saved later
  // start from where they stand now and give the same stream.
  const auto copy = std::make_unique<LevelSet>(levels);
  EncodedLevels encoded;
  SaveOutcome outcome;
  outcome.part = kLevelDataPart;
  if (!EncodeForSave(*copy, regionLength, &encoded)) outcome.status = SaveStatus::TooLarge;
  outcome.bits = encoded.bits;
  outcome.budget = encoded.budget;
  return outcome;
}

SaveOutcome RomSave::SaveLevels(LevelSet& levels, int32_t regionLength, int64_t offset, EncodedLevels* out) {
  EncodedLevels own;
  EncodedLevels& encoded = out != nullptr ? *out : own;
  const bool fits = EncodeForSave(levels, regionLength, &encoded);
  // Levels that do not fit never reach WriteBytes, so neither the lock nor the backup is touched
  // for them.
  SaveOutcome outcome = fits ? WriteBytes(offset, encoded.bytes.data(), encoded.bytes.size(), kLevelDataPart)
                             : Start(kLevelDataPart);
  if (!fits) outcome.status = SaveStatus::TooLarge;
  outcome.bits = encoded.bits;
  outcome.budget = encoded.budget;
  return outcome;
}

SaveOutcome RomSave::WriteBytes(int64_t offset, const uint8_t* bytes, std::size_t size, const char* part) {
  SaveOutcome outcome = Start(part);
  // A lock taken here is this write's alone and goes with it.
  RomLock own;
  if (!lock.IsHeld() && own.Take(path) == RomLock::Result::Busy) {
    outcome.status = SaveStatus::Busy;
    return outcome;
  }
  // Declared after the lock and so destroyed before it: on an early return the file is closed
  // while the lock is still held.
  RomWriter writer;
  if (writer.Open(path) != RomWriteError::None) {
    outcome.status = SaveStatus::CannotOpen;
    outcome.reason = writer.Reason();
    return outcome;
  }
  if (writer.CheckFits(offset, size) != RomWriteError::None) {
    outcome.status = SaveStatus::BeyondEnd;
    return outcome;
  }
  // An empty backup step means none is made. A warning stays in the outcome even when the save
  // succeeds.
  if (backup && !backup(path, &outcome.reason, &outcome.warning)) {
    outcome.status = SaveStatus::NoBackup;
    return outcome;
  }
  RomWriteError error = writer.WriteAt(offset, bytes, size);
  // Copied before Close, which replaces the writer's reason if it fails too; the write's own error
  // is the one reported.
  std::string reason = writer.Reason();
  const RomWriteError closed = writer.Close();
  if (error == RomWriteError::None && closed != RomWriteError::None) {
    error = closed;
    reason = writer.Reason();
  }
  if (error != RomWriteError::None) {
    outcome.status = SaveStatus::WriteFailed;
    outcome.reason = reason;
  }
  return outcome;
}
