#pragma once

#include <wx/string.h>

#include "rom/rom_offsets.h"

class wxFileConfig;

// LevelsOffsets.cfg: the offsets of every ROM the editor has opened, in entries 0, 1, 2 ... of
// six keys each ("%d_Name" and the five offsets), found by the ROM's file name alone.
class OffsetsStore {
 public:
  explicit OffsetsStore(const wxString& path) : file(path) {}

  // The index of the entry named like the ROM at `romPath` (letter case included; *found is
  // then true), else the first index without a name: a new ROM's entry.
  static int FindEntry(wxFileConfig& config, const wxString& romPath, bool* found);

  // The offsets stored for the ROM, or the "Original" preset for every offset that is not
  // stored (as a decimal integer within 32 bits). True when the ROM's entry was found.
  bool Load(const wxString& romPath, RomOffsets* offsets) const;
  // Writes the ROM's entry, a new one after the others when it has none; other entries stay.
  void Save(const wxString& romPath, const RomOffsets& offsets) const;

 private:
  wxString file;
};
