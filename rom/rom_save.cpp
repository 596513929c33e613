#include "rom/rom_save.h"

#include <memory>
#include <utility>

#include "rom/rom_write.h"

const char kLevelDataPart[] = "The level data region";
const char kTestLevelBytePart[] = "The test level number byte";

namespace {

const char kNotChanged[] = "The ROM file was not changed.";

}  // namespace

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
  if (backup && !backup(path, &outcome.reason, &outcome.warning)) {
    outcome.status = SaveStatus::NoBackup;
    return outcome;
  }
  RomWriteError error = writer.WriteAt(offset, bytes, size);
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

SaveMessage DescribeSave(const SaveOutcome& outcome) {
  SaveMessage message;
  // Lines of the editor's box; mirk prints them as one line, joined by spaces.
  std::string lines;
  // Said after the lines: in the box after a blank line with the file's name, by mirk in brackets.
  std::string reason;
  switch (outcome.status) {
    case SaveStatus::Saved:
    case SaveStatus::NothingToSave:
      return message;
    case SaveStatus::TooLarge:
      lines = "Maps cannot be compressed to a small enough size.\nMaps compress to " +
              std::to_string(outcome.bits) + " bits.\nMaximum is " + std::to_string(outcome.budget) + " bits.";
      break;
    case SaveStatus::Busy:
      lines = std::string("Another program is writing the ROM.\nTry again when it has finished.\n") + kNotChanged;
      break;
    case SaveStatus::CannotOpen:
      lines = "Unable to open ROM for writing.\nMake sure ROM is not marked as read-only.";
      reason = outcome.reason;
      break;
    case SaveStatus::BeyondEnd:
      lines = outcome.part + " lies beyond the end of the ROM file.\n" + kNotChanged;
      break;
    case SaveStatus::NoBackup:
      message.dialog = "Unable to back up the ROM before writing to it:\n" + outcome.reason + ".\n" + kNotChanged;
      message.line = outcome.reason + "; nothing was written (--no-backup writes without one)";
      return message;
    case SaveStatus::WriteFailed:
      lines = "Unable to write to ROM.";
      reason = outcome.reason;
      break;
  }
  message.dialog = lines;
  message.line = lines;
  for (char& c : message.line)
    if (c == '\n') c = ' ';
  if (!reason.empty()) {
    message.dialog += "\n\n\"" + outcome.file + "\": " + reason + ".";
    message.line += " (" + reason + ")";
  }
  return message;
}
