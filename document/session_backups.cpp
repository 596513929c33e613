/*
 * Remembers by path which ROMs were backed up, so repeated writes skip the copy.
 */
#include "document/session_backups.h"

#include <sys/stat.h>

#include "core/rom_backup.h"

bool SessionBackups::BeforeWrite(const std::string& romPath, bool changedByOthers, std::string* error,
                                 std::string* warning) {
  if (changedByOthers) backedUp.erase(romPath);
  if (backedUp.count(romPath) != 0) return true;
  struct stat file;
  if (stat(romPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return true;
  std::string backupPath;
  if (!BackupRom(romPath, &backupPath, error, warning)) return false;
  // Reached only after a successful backup, so a failed one is tried again next time.
  backedUp.insert(romPath);
  return true;
}
