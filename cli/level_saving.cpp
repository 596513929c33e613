/*
 * Wraps RomSave for the commands, turning its outcomes into exit codes and messages.
 * LockRomForSave creates the object that SaveLevels later needs, so it comes first and the caller
 * keeps the object alive between them.
 */
#include "cli/level_saving.h"

#include <cstdio>

#include "core/rom_backup.h"

int LockRomForSave(const std::string& romPath, bool backup, std::unique_ptr<RomSave>* save) {
  BackupStep step;
  // Without a backup, step keeps its default value.
  if (backup) {
    step = [](const std::string& path, std::string* error, std::string* warning) {
      std::string backupPath;
      return BackupRom(path, &backupPath, error, warning);
    };
  }
  *save = std::make_unique<RomSave>(romPath, step);
  const SaveOutcome locked = (*save)->Lock();
  return locked.Saved() ? kExitOk : ReportFailure(romPath, DescribeSave(locked).line);
}

int SaveLevels(RomSave& save, LoadedRom* rom) {
  const SaveOutcome outcome = save.SaveLevels(rom->levels, rom->regions.levelDataLength, rom->offsets.LevStrt);
  if (!outcome.warning.empty()) ReportWarning(outcome.warning);
  return outcome.Saved() ? kExitOk : ReportFailure(save.Path(), DescribeSave(outcome).line);
}
