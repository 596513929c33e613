// The offsets of every ROM the editor has opened, remembered in LevelsOffsets.cfg by file name.
#include <climits>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include "editor/config_folder.h"
#include "editor/mirk_app.h"

namespace {

// Entries 0 to 998 are searched; a ROM not among them gets the first free index, or 999.
constexpr int kSearchedEntries = 999;

const char kNameKey[] = "%d_Name";

// The five value keys, in the order of the record.
struct ValueKey {
  const char* format;
  int32_t RomOffsets::*field;
};
const ValueKey kValueKeys[] = {{"%d_LevStrt", &RomOffsets::LevStrt},
                               {"%d_LevStop", &RomOffsets::LevStop},
                               {"%d_Graphic", &RomOffsets::Graphic},
                               {"%d_Palette", &RomOffsets::Palette},
                               {"%d_TstLvlNum", &RomOffsets::TstLvlNum}};

// A value that is not a decimal integer within 32 bits (such as 0x2A88) leaves the field alone.
void ReadValue(wxFileConfig& config, const wxString& key, int32_t* field) {
  long value = 0;
  if (config.Read(key, &value) && value >= INT32_MIN && value <= INT32_MAX)
    *field = static_cast<int32_t>(value);
}

}  // namespace

int MirkApp::FindOffsetsEntry(wxFileConfig& config, const wxString& path) {
  const wxString name = wxFileName(path).GetFullName();
  for (int i = 0; i < kSearchedEntries; ++i) {
    wxString stored;
    if (!config.Read(wxString::Format(kNameKey, i), &stored)) return i;
    if (stored == name) {  // letter case included
      offsetsFound = 1;
      return i;
    }
  }
  return kSearchedEntries;
}

void MirkApp::LoadOffsets(const wxString& path, RomOffsets& offsets) {
  offsets = kOriginalOffsets;
  const wxString file = ConfigFilePath(offsetsFileName);
  if (!wxFileName::FileExists(file)) return;
  ConfigFile config(file);
  const int i = FindOffsetsEntry(config, path);
  for (const ValueKey& key : kValueKeys)
    ReadValue(config, wxString::Format(key.format, i), &(offsets.*key.field));
}

void MirkApp::SaveOffsets(const wxString& path, const RomOffsets& offsets) {
  ConfigFile config(ConfigFilePath(offsetsFileName));
  const int i = FindOffsetsEntry(config, path);
  config.Write(wxString::Format(kNameKey, i), wxFileName(path).GetFullName());
  for (const ValueKey& key : kValueKeys)
    config.Write(wxString::Format(key.format, i), static_cast<long>(offsets.*key.field));
  // The file is written when the configuration is released, keeping every other entry.
}
