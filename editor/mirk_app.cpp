#include "editor/mirk_app.h"

#include <csignal>
#include <string>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/file_io.h"
#include "editor/config_file.h"
#include "editor/error_boxes.h"
#include "editor/main_frame.h"
#include "editor/offsets_store.h"
#include "editor/view_options.h"
#include "editor/file_system_path.h"

MirkApp::MirkApp() {
  document.SetWriteCheck(
      [this](const std::string& path, std::string* reason) { return romBackups.BeforeWrite(path, reason); });
}

// Destroying the application object releases the tile sheet with its other members.
MirkApp::~MirkApp() = default;

bool MirkApp::OnInit() {
  // A save beyond a file-size limit then fails and is undone, instead of ending the editor
  // half-way through its write.
  IgnoreFileSizeSignal();
  // Ended by SIGTERM or SIGINT (a logout, Ctrl+C in its terminal), the editor removes the
  // emulator bridge's folder as a normal exit does. The toolkit calls the handler from its main
  // loop, where removing files is safe.
  for (const int endSignal : {SIGTERM, SIGINT}) SetSignalHandler(endSignal, &MirkApp::EndBySignal);
  // The toolkit's standard options: after --help or a bad option the program ends there, rather
  // than opening the editor behind the usage text.
  if (!wxApp::OnInit()) return false;
  StartEditor();
  return true;
}

void MirkApp::EndBySignal(int endSignal) {
  wxGetApp().Bridge().Reset();
  // Then the program ends by the signal itself, as it would have without this handler.
  std::signal(endSignal, SIG_DFL);
  std::raise(endSignal);
}

void MirkApp::StartEditor() {
  frame = new MirkFrame(document, tiles, nullptr, wxID_ANY, "Mirk Toller", wxDefaultPosition,
                        wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  frame->Show(true);
  SetTopWindow(frame);
  recentFiles = std::make_unique<RecentFiles>(prefs, *frame);
  romWatch = std::make_unique<RomWatch>(
      document, *frame, [this](const wxString& path, const RomOffsets& offsets, std::string* fault) {
        return OpenRomWithOffsets(path, offsets, fault);
      });
  levelOperations = std::make_unique<LevelOperations>(document, *frame);
  patchMaker = std::make_unique<PatchMaker>(document, *frame, [this] { return AskSaveChanges(); });
  LoadPrefs();
  frame->CheckOffsetDlgAtStart(prefs.offsetDlgAtStart != 0);
  frame->CheckSaveTestLevelNumber(prefs.saveTestLevelNumber != 0);
  frame->CheckKeepBackups(prefs.keepBackups != 0);
  frame->CheckReuseEmulator(prefs.reuseEmulator != 0);
  frame->Views().Restore();
  emulatorBridge.SetReports([this](const wxString& text) { if (frame != nullptr) frame->ShowStatus(text); },
                            [this](const wxString& reason) {
                              ShowEmulatorStartError(prefs.emulatorPath, reason, frame);
                            });
  recentFiles->Show();
  // A configured emulator means earlier test runs may have left another start level in a ROM:
  // the first save then writes 1 into it.
  if (!prefs.emulatorPath.empty()) document.SetLastTestLevel(0);
}

void MirkApp::ResetState() {
  document.Reset();
  prefs = Preferences();
  romBackups.Clear();
  emulatorBridge.Reset();
  tiles.Clear();
  offsetsFound = 0;
  prefsFileName = "MirkToller.cfg";
  offsetsFileName = "LevelsOffsets.cfg";
}

wxString MirkApp::RomPath() const {
  // The document keeps the path as the file system spells it; this is its inverse of fn_str().
  return wxString(document.Path().c_str(), *wxConvFileName);
}

wxString MirkApp::ConfigFilePath(const wxString& name) const {
  return wxFileName(ConfigFolder(), name).GetFullPath();
}

void MirkApp::LoadPrefs() { prefs.Load(ConfigFilePath(prefsFileName)); }

void MirkApp::SavePrefs() { prefs.Save(ConfigFilePath(prefsFileName)); }

void MirkApp::ShowAbout() {
  wxMessageBox(
      "           Mirk Toller\n"
      "                v" MIRK_VERSION "\n"
      "\n"
      "  Mirk Toller contributors",
      "About...", wxOK | wxICON_INFORMATION, frame);
}

void MirkApp::SetCurrentTile(int kind) { frame->SetCurrentTile(kind); }

int MirkApp::OpenRomWithOffsets(const wxString& path, const RomOffsets& offsets, std::string* error) {
  std::string ignored;
  if (!document.Open(FileSystemPath(path), offsets, error != nullptr ? error : &ignored)) return 1;
  tiles.Build(document.Chr(), document.Palette());
  recentFiles->Add(RomPath());
  frame->OnRomLoaded(RomPath(), prefs.emulatorPath);
  return 0;
}

void MirkApp::LoadOffsets(const wxString& romPath, RomOffsets& offsets) {
  if (OffsetsStore(ConfigFilePath(offsetsFileName)).Load(romPath, &offsets)) offsetsFound = 1;
}

void MirkApp::SaveOffsets(const wxString& romPath, const RomOffsets& offsets) {
  OffsetsStore(ConfigFilePath(offsetsFileName)).Save(romPath, offsets);
}
