#pragma once

#include <cstdint>

#include <wx/string.h>

// The editor's preferences, kept in MirkToller.cfg under the keys 0_SaveTstLvlNumb, 0_OffsetDlg,
// 0_Emu and 0_KeepBackups. Only the file's reading and writing is here; the application decides
// where it lies.
struct Preferences {
  int32_t saveTestLevelNumber = 1;  // write the test level number into the ROM
  int32_t offsetDlgAtStart = 0;     // show the offsets dialog on every load
  wxString emulatorPath;            // empty until one is chosen
  int32_t keepBackups = 1;          // back a ROM up before the first write of a run into it
  int32_t dirty = 0;                // a preference changed during this run; never cleared

  // Reads the file when it exists. An absent key, or a flag without a leading decimal number,
  // leaves its field as it is. Not dirty afterwards.
  void Load(const wxString& path);
  // Writes the flags and, when known, the emulator path, but only once a preference changed;
  // any other keys of the file stay.
  void Save(const wxString& path) const;

  void SetSaveTestLevelNumber(int on);
  void SetOffsetDlgAtStart(int on);
  void SetEmulatorPath(const wxString& path);
  void SetKeepBackups(int on);
};
