// The offsets of every ROM the editor has opened, remembered in LevelsOffsets.cfg by file name.
#include "editor/offsets_store.h"

#include <climits>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "editor/config_file.h"

namespace {

// Entries 0 to 998 are searched; a ROM not among them gets the first free index, or 999.
constexpr int kSearchedEntries = 999;

const char kNameKey[] = "%d_Name";

// The key of one offset of entry i, such as "3_LevStrt".
wxString ValueKey(int i, const OffsetField& field) { return wxString::Format("%d_%s", i, field.key); }

// A value that is not a decimal integer within 32 bits (such as 0x2A88) leaves the field alone.
void ReadValue(wxFileConfig& config, const wxString& key, int32_t* field) {
  long value = 0;
  if (config.Read(key, &value) && value >= INT32_MIN && value <= INT32_MAX)
    *field = static_cast<int32_t>(value);
}

}  // namespace

int OffsetsStore::FindEntry(wxFileConfig& config, const wxString& romPath, bool* found) {
  const wxString name = wxFileName(romPath).GetFullName();
  for (int i = 0; i < kSearchedEntries; ++i) {
    wxString stored;
    if (!config.Read(wxString::Format(kNameKey, i), &stored)) return i;
    if (stored == name) {  // letter case included
      *found = true;
      return i;
    }
  }
  return kSearchedEntries;
}

bool OffsetsStore::Load(const wxString& romPath, RomOffsets* offsets) const {
  *offsets = kOriginalOffsets;
  if (!wxFileName::FileExists(file)) return false;
  ConfigFile config(file);
  bool found = false;
  const int i = FindEntry(config, romPath, &found);
  for (const OffsetField& field : kOffsetFields) ReadValue(config, ValueKey(i, field), &(offsets->*field.member));
  return found;
}

void OffsetsStore::Save(const wxString& romPath, const RomOffsets& offsets) const {
  ConfigFile config(file);
  bool found = false;
  const int i = FindEntry(config, romPath, &found);
  config.Write(wxString::Format(kNameKey, i), wxFileName(romPath).GetFullName());
  for (const OffsetField& field : kOffsetFields)
    config.Write(ValueKey(i, field), static_cast<long>(offsets.*field.member));
  // The file is written when the configuration is released, keeping every other entry.
}
