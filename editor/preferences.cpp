/*
 * Keeps the editor's preferences in a configuration file, one numbered key for each value. Load
 * fills the fields directly, so reading alone never counts as a change, and what the file lacks
 * keeps the value it had. The setters and the recent file methods raise one shared `dirty` mark
 * when something really changes, and Save does nothing without it.
 */
#include "editor/preferences.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <wx/filename.h>

#include "editor/config_file.h"

namespace {

const char kSaveTestLevelNumberKey[] = "%d_SaveTstLvlNumb";
const char kOffsetDlgKey[] = "%d_OffsetDlg";
const char kEmulatorKey[] = "%d_Emu";
const char kKeepBackupsKey[] = "%d_KeepBackups";
const char kReuseEmulatorKey[] = "%d_ReuseEmu";
const char kZoomKey[] = "%d_Zoom";
const char kGridKey[] = "%d_Grid";
const char kHiddenTilesKey[] = "%d_HiddenTiles";
const char kRecentFileKey[] = "%d_Recent%d";  // numbered from 1, the latest first
constexpr int kPrefsIndex = 0;  // the preferences use only index 0 of the key scheme

// `format` must take exactly one number; kRecentFileKey takes two and goes through RecentFileKey.
wxString Key(const char* format) { return wxString::Format(format, kPrefsIndex); }

wxString RecentFileKey(std::size_t number) {
  return wxString::Format(kRecentFileKey, kPrefsIndex, static_cast<int>(number));
}

// Reads an integer key that must begin with a decimal number (whatever follows it); leaves
// `field` unchanged when the key is absent or holds no leading number.
void ReadLeadingInteger(wxFileConfig& config, const wxString& key, int32_t* field) {
  // Read as text, because the configuration's own integer read refuses a value with anything after
  // the number, while "1 yes" must give 1 here.
  wxString text;
  if (!config.Read(key, &text)) return;
  // Must stay alive while `start` and `end` point into it.
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* start = utf8.data();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  // strtol moved past no digits, as with an empty text or "yes".
  if (end == start) return;
  // Too large a number is clamped: "99999999999" gives 2147483647. Where long has 32 bits, strtol
  // has already stopped at that limit.
  if (value > INT32_MAX) {
    *field = INT32_MAX;
  } else if (value < INT32_MIN) {
    *field = INT32_MIN;
  } else {
    *field = static_cast<int32_t>(value);
  }
}

// Writes a key only while its value differs from the default; otherwise the key goes.
void WriteUnlessDefault(wxFileConfig& config, const wxString& key, int32_t value, int32_t byDefault) {
  if (value != byDefault) {
    config.Write(key, static_cast<long>(value));
  } else {
    // Without this, a zoom of 2 stored by an earlier run would come back after the user returned
    // to 1. `false` keeps the group even when its last key goes.
    config.DeleteEntry(key, false);
  }
}

}  // namespace

void Preferences::Load(const wxString& path) {
  if (!wxFileName::FileExists(path)) return;
  ConfigFile config(path);
  ReadLeadingInteger(config, Key(kSaveTestLevelNumberKey), &saveTestLevelNumber);
  ReadLeadingInteger(config, Key(kOffsetDlgKey), &offsetDlgAtStart);
  config.Read(Key(kEmulatorKey), &emulatorPath);
  ReadLeadingInteger(config, Key(kKeepBackupsKey), &keepBackups);
  ReadLeadingInteger(config, Key(kReuseEmulatorKey), &reuseEmulator);
  ReadLeadingInteger(config, Key(kZoomKey), &zoom);
  ReadLeadingInteger(config, Key(kGridKey), &showGrid);
  ReadLeadingInteger(config, Key(kHiddenTilesKey), &showHiddenTiles);
  recentFiles.clear();
  for (std::size_t number = 1; number <= kMaxRecentFiles; ++number) {
    wxString recent;
    // Gaps and repeats are skipped and the list closes up: keys 1 = a, 2 absent, 3 = a and 4 = b
    // load as a, b.
    if (config.Read(RecentFileKey(number), &recent) && !recent.empty() &&
        std::find(recentFiles.begin(), recentFiles.end(), recent) == recentFiles.end()) {
      recentFiles.push_back(recent);
    }
  }
}

void Preferences::Save(const wxString& path) const {
  if (dirty == 0) return;
  ConfigFile config(path);
  config.Write(Key(kSaveTestLevelNumberKey), static_cast<long>(saveTestLevelNumber));
  config.Write(Key(kOffsetDlgKey), static_cast<long>(offsetDlgAtStart));
  // While no emulator is known, a path already in the file is left as it is.
  if (!emulatorPath.empty()) config.Write(Key(kEmulatorKey), emulatorPath);
  config.Write(Key(kKeepBackupsKey), static_cast<long>(keepBackups));
  config.Write(Key(kReuseEmulatorKey), static_cast<long>(reuseEmulator));
  for (std::size_t number = 1; number <= kMaxRecentFiles; ++number) {
    // Keys count from 1 and the vector from 0. All eight keys are visited, so with three files
    // keys 1 to 3 are written and 4 to 8 deleted.
    if (number <= recentFiles.size()) {
      config.Write(RecentFileKey(number), recentFiles[number - 1]);
    } else {
      config.DeleteEntry(RecentFileKey(number), false);  // a file removed from the list
    }
  }
  // A fresh object carries the initial values given in the struct, so the defaults are stated in
  // one place.
  const Preferences defaults;
  WriteUnlessDefault(config, Key(kZoomKey), zoom, defaults.zoom);
  WriteUnlessDefault(config, Key(kGridKey), showGrid, defaults.showGrid);
  WriteUnlessDefault(config, Key(kHiddenTilesKey), showHiddenTiles, defaults.showHiddenTiles);
  // The file is written when the configuration is released, keeping any other keys.
}

// Setting the value already held leaves `dirty` alone, so it causes no write; the other setters
// follow the same rule.
void Preferences::SetSaveTestLevelNumber(int on) {
  if (saveTestLevelNumber == on) return;
  saveTestLevelNumber = on;
  dirty = 1;
}

void Preferences::SetOffsetDlgAtStart(int on) {
  if (offsetDlgAtStart == on) return;
  offsetDlgAtStart = on;
  dirty = 1;
}

void Preferences::SetEmulatorPath(const wxString& path) {
  if (emulatorPath == path) return;
  emulatorPath = path;
  dirty = 1;
}

void Preferences::SetKeepBackups(int on) {
  if (keepBackups == on) return;
  keepBackups = on;
  dirty = 1;
}

void Preferences::SetReuseEmulator(int on) {
  if (reuseEmulator == on) return;
  reuseEmulator = on;
  dirty = 1;
}

void Preferences::SetZoom(int value) {
  if (zoom == value) return;
  zoom = value;
  dirty = 1;
}

void Preferences::SetShowGrid(int on) {
  if (showGrid == on) return;
  showGrid = on;
  dirty = 1;
}

void Preferences::SetShowHiddenTiles(int on) {
  if (showHiddenTiles == on) return;
  showHiddenTiles = on;
  dirty = 1;
}

void Preferences::AddRecentFile(const wxString& path) {
  if (!recentFiles.empty() && recentFiles.front() == path) return;  // nothing changes
  // Removing first keeps the path in the list once: adding c to a, b, c gives c, a, b.
  RemoveRecentFile(path);
  recentFiles.insert(recentFiles.begin(), path);
  if (recentFiles.size() > kMaxRecentFiles) recentFiles.resize(kMaxRecentFiles);
  dirty = 1;
}

void Preferences::RemoveRecentFile(const wxString& path) {
  const auto found = std::find(recentFiles.begin(), recentFiles.end(), path);
  if (found == recentFiles.end()) return;
  // Erasing the first match is enough, since Load and AddRecentFile keep paths unique.
  recentFiles.erase(found);
  dirty = 1;
}
