#include "editor/rom_backups.h"

#include <wx/log.h>

#include "document/level_document.h"
#include "editor/preferences.h"

bool RomBackups::BeforeWrite(const std::string& path, std::string* reason) {
  if (!prefs.keepBackups) return true;
  std::string warning;
  // Another program's change to the file, saved over, is backed up too.
  if (!backups.BeforeWrite(path, document.ChangedSinceOwnAccess(), reason, &warning)) return false;
  // The backup was made; old ones that stay behind are worth a word, not a refused save.
  if (!warning.empty()) wxLogWarning("%s", wxString::FromUTF8(warning));
  return true;
}
