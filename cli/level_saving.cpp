#include "cli/level_saving.h"

#include <cstdio>

#include "core/rom_backup.h"
#include "rom/rom_write.h"

int SaveLevels(const std::string& romPath, LoadedRom* rom, bool backup) {
  EncodedLevels encoded;
  if (!EncodeForSave(rom->levels, rom->regions.levelDataLength, &encoded)) {
    return ReportFailure(romPath, "Maps cannot be compressed to a small enough size. Maps compress to " +
                                      std::to_string(encoded.bits) + " bits. Maximum is " +
                                      std::to_string(encoded.budget) + " bits.");
  }
  if (backup) {
    std::string backupPath, error, warning;
    if (!BackupRom(romPath, &backupPath, &error, &warning)) {
      return ReportFailure(romPath, error + "; nothing was written (--no-backup writes without one)");
    }
    if (!warning.empty()) std::fprintf(stderr, "mirk: warning: %s\n", warning.c_str());
  }
  switch (WriteRomBytes(romPath, rom->offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size())) {
    case RomWriteError::None:
      return kExitOk;
    case RomWriteError::Open:
      return ReportFailure(romPath, "Unable to open ROM for writing.");
    case RomWriteError::BeyondEnd:
      return ReportFailure(romPath, "the levels' " + std::to_string(encoded.bytes.size()) +
                                        " bytes at offset " + std::to_string(rom->offsets.LevStrt) +
                                        " would reach past the end of the file, which is never grown; "
                                        "nothing was written");
    case RomWriteError::Write:
      break;
  }
  return ReportFailure(romPath, "writing the levels failed");
}
