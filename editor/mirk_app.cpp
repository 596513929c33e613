#include "editor/mirk_app.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "editor/config_folder.h"
#include "editor/main_frame.h"
#include "editor/rom_saving.h"
#include "rom/rom_read.h"

namespace {

const char kSaveTestLevelNumberKey[] = "%d_SaveTstLvlNumb";
const char kOffsetDlgKey[] = "%d_OffsetDlg";
const char kEmulatorKey[] = "%d_Emu";
constexpr int kPrefsIndex = 0;  // the preferences use only index 0 of the key scheme

wxString Key(const char* format) { return wxString::Format(format, kPrefsIndex); }

// Reads an integer key that must begin with a decimal number (whatever follows it); leaves
// `field` unchanged when the key is absent or holds no leading number.
void ReadLeadingInteger(wxFileConfig& config, const wxString& key, int32_t* field) {
  wxString text;
  if (!config.Read(key, &text)) return;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* start = utf8.data();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  if (end == start) return;
  if (value > INT32_MAX) {
    *field = INT32_MAX;
  } else if (value < INT32_MIN) {
    *field = INT32_MIN;
  } else {
    *field = static_cast<int32_t>(value);
  }
}

}  // namespace

MirkApp::MirkApp() = default;

// Destroying the application object releases the tile sheet with its other members.
MirkApp::~MirkApp() = default;

bool MirkApp::OnInit() {
  // The toolkit's standard options: after --help or a bad option the program ends there, rather
  // than opening the editor behind the usage text.
  if (!wxApp::OnInit()) return false;
  StartEditor();
  return true;
}

void MirkApp::StartEditor() {
  frame = new MirkFrame(nullptr, wxID_ANY, "Mirk Toller", wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_FRAME_STYLE);
  frame->Show(true);
  SetTopWindow(frame);
  LoadPrefs();
  frame->CheckOffsetDlgAtStart(offsetDlgAtStart != 0);
  frame->CheckSaveTestLevelNumber(saveTestLevelNumber != 0);
  // A configured emulator means earlier test runs may have left another start level in a ROM:
  // the first save then writes 1 into it.
  if (!emulatorPath.empty()) lastTestLevel = 0;
}

wxString MirkApp::ConfigFilePath(const wxString& name) const {
  return wxFileName(ConfigFolder(), name).GetFullPath();
}

void MirkApp::LoadPrefs() {
  const wxString path = ConfigFilePath(prefsFileName);
  if (!wxFileName::FileExists(path)) return;
  ConfigFile config(path);
  ReadLeadingInteger(config, Key(kSaveTestLevelNumberKey), &saveTestLevelNumber);
  ReadLeadingInteger(config, Key(kOffsetDlgKey), &offsetDlgAtStart);
  config.Read(Key(kEmulatorKey), &emulatorPath);
}

void MirkApp::SavePrefs() {
  if (prefsDirty == 0) return;
  ConfigFile config(ConfigFilePath(prefsFileName));
  config.Write(Key(kSaveTestLevelNumberKey), static_cast<long>(saveTestLevelNumber));
  config.Write(Key(kOffsetDlgKey), static_cast<long>(offsetDlgAtStart));
  if (!emulatorPath.empty()) config.Write(Key(kEmulatorKey), emulatorPath);
  // The file is written when the configuration is released, keeping any other keys.
}

void MirkApp::SetSaveTestLevelNumber(int on) {
  saveTestLevelNumber = on;
  prefsDirty = 1;
}

void MirkApp::SetOffsetDlgAtStart(int on) {
  offsetDlgAtStart = on;
  prefsDirty = 1;
}

void MirkApp::ShowAbout() {
  wxMessageBox(
      "           Mirk Toller\n"
      "                v1.2\n"
      "\n"
      "  Mirk Toller contributors",
      "About...", wxOK | wxICON_INFORMATION, frame);
}

void MirkApp::SetCurrentTile(int kind) { frame->SetCurrentTile(kind); }

int MirkApp::OpenRomWithOffsets(const wxString& path, const RomOffsets& offsets) {
  RomRegions regions;
  std::string error;
  if (!ReadRomRegions(FileSystemPath(path), offsets, &regions, &error)) return 1;

  testLevelOffset = offsets.TstLvlNum;
  levelDataLength = regions.levelDataLength;
  levelDataOffset = offsets.LevStrt;
  tiles.Build(regions.chr, regions.palette);
  // The bytes past the end of the file decode as zeros, as if the region were read in full.
  levels.Decode(regions.levelData.data(), static_cast<int32_t>(regions.levelData.size()));

  romLoaded = 1;
  modified = 0;
  romPath = path;
  QuotePath(quotedRomPath, path);
  frame->OnRomLoaded(romPath, emulatorPath);
  return 0;
}
