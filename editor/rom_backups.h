#pragma once

#include <string>

#include "document/session_backups.h"

class LevelDocument;
struct Preferences;

// Options > Keep Backups, the editor's side: the document's check before every write into the
// ROM backs the ROM up before the first write of the run into it while the option is on.
class RomBackups {
 public:
  RomBackups(const Preferences& prefs_, const LevelDocument& document_) : prefs(prefs_), document(document_) {}

  // True when the write may go on; false, with the whole reason, when the backup could not be
  // made. Old backups that stay behind are told in the toolkit's log as a warning.
  bool BeforeWrite(const std::string& path, std::string* reason);
  // Forgets the ROMs backed up in this run.
  void Clear() { backups.Clear(); }

 private:
  const Preferences& prefs;
  const LevelDocument& document;
  SessionBackups backups;  // the ROMs backed up in this run
};
