#include "editor/emulator_bridge.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "core/path_names.h"
#include "editor/file_system_path.h"

namespace {

const char kScriptName[] = "mirk_bridge.lua";
const char kFolderVariable[] = "MIRK_BRIDGE_FOLDER";
constexpr int kPollMilliseconds = 15;
constexpr long kAnswerMilliseconds = 2000;
// A new fceux takes seconds to start: a Test in that time waits until its bridge runs (it takes
// a request it finds at its start), for at most this long after the start.
constexpr long kStartMilliseconds = 12000;
// Once the bridge has taken a request, fceux loads the ROM in a second or so; the editor waits
// for that as long as the bridge's heartbeat shows the emulator running its frames.
constexpr long kLoadMilliseconds = 15000;
constexpr double kHeartbeatSeconds = 2.0;  // the bridge renews its heartbeat twice a second

wxString g_scriptOverride;

// Starts a program with `arguments` (its path first) as the file system spells them: a name that
// is not UTF-8 reaches the program byte for byte, not in the toolkit's own spelling of the byte.
long ExecuteWithFileNames(const std::vector<wxString>& arguments, wxProcess* process = nullptr,
                          const wxExecuteEnv* environment = nullptr) {
  std::vector<std::string> names;
  for (const wxString& argument : arguments) names.push_back(FileSystemPath(argument));
  std::vector<const char*> argv;
  for (const std::string& name : names) argv.push_back(name.c_str());
  argv.push_back(nullptr);
  return wxExecute(argv.data(), wxEXEC_ASYNC, process, environment);
}

}  // namespace

// The held emulator's process: tells the bridge at once when the emulator ends, and deletes
// itself then, also after the bridge has let go of it.
class EmulatorBridge::Process : public wxProcess {
 public:
  explicit Process(EmulatorBridge* bridge) : bridge_(bridge) {}
  void Forget() { bridge_ = nullptr; }
  void OnTerminate(int, int) override {
    if (bridge_ != nullptr) bridge_->OnEmulatorEnded(this);
    delete this;
  }

 private:
  EmulatorBridge* bridge_;
};

EmulatorBridge::EmulatorBridge() = default;

// The toolkit may be winding down: only the process is let go and the folder removed.
EmulatorBridge::~EmulatorBridge() {
  if (process_ != nullptr) process_->Forget();
  if (!folder_.empty()) RemoveFolderTree(folder_);
}

bool EmulatorBridge::IsFceux(const wxString& program) {
  return wxFileName(program).GetFullName().StartsWith("fceux");
}

void EmulatorBridge::SetReports(Report status, Report startFailure) {
  status_ = std::move(status);
  startFailure_ = std::move(startFailure);
}

wxString EmulatorBridge::ScriptPath() {
  if (!g_scriptOverride.empty()) return g_scriptOverride;
  return FindScript(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
}

wxString EmulatorBridge::FindScript(const wxString& programFolder) {
  const wxString besideProgram = wxFileName(programFolder, kScriptName).GetFullPath();
  if (wxFileName::FileExists(besideProgram)) return besideProgram;
  wxFileName installed(programFolder, kScriptName);
  installed.RemoveLastDir();  // bin
  installed.AppendDir("share");
  installed.AppendDir("mirktoller");
  return installed.FileExists() ? installed.GetFullPath() : wxString();
}

void EmulatorBridge::OverrideScriptPath(const wxString& path) { g_scriptOverride = path; }

void EmulatorBridge::Run(const wxString& program, const wxString& romPath, int level) {
  program_ = program;
  romPath_ = romPath;
  level_ = level;
  if (status_) status_(wxString());  // what the last Test did is over
  if (process_ == nullptr) {
    StartEmulator();
    return;
  }
  BridgeRequest request;
  request.path = FileSystemPath(romPath);
  request.level = level;
  struct stat info;
  std::string error;
  // A path with a line break cannot be written into a request: the emulator gets it as before.
  if (request.path.find('\n') != std::string::npos || ::stat(request.path.c_str(), &info) != 0 ||
      !RomDataMd5(request.path, &request.md5, &error)) {
    StartAnother(wxString());
    return;
  }
  request.size = static_cast<uint64_t>(info.st_size);
  request.seq = request_.seq + 1;
  if (!WriteBridgeRequest(emulatorFolder_, request, &error)) {
    StartAnother("The running emulator cannot be asked to load the ROM (" + wxString::FromUTF8(error) +
                 "); a new one was started.");
    return;
  }
  request_ = request;
  taken_ = false;
  if (!waiting_) wxBeginBusyCursor();
  waiting_ = true;
  waited_.Start();
  if (!timer_) {
    timer_ = std::make_unique<wxTimer>();
    timer_->Bind(wxEVT_TIMER, &EmulatorBridge::OnTimer, this);
  }
  timer_->Start(kPollMilliseconds);
}

void EmulatorBridge::StartEmulator() {
  const wxString script = ScriptPath();
  std::string error;
  if (script.empty() || (folder_.empty() && !MakePrivateFolder(&folder_, &error))) {
    // Without the bridge the emulator starts as it always did, each Test in a new window.
    if (status_) status_(script.empty() ? wxString("The emulator bridge (mirk_bridge.lua) was not found: "
                                                   "each Test starts a new emulator.")
                                        : "No folder for the emulator bridge: " + wxString::FromUTF8(error));
    if (!StartProgram(romPath_, program_) && startFailure_) startFailure_("the system could not start it");
    return;
  }
  const std::string own = PathIn(folder_, std::to_string(++starts_));
  if (::mkdir(own.c_str(), 0700) != 0) {
    if (!StartProgram(romPath_, program_) && startFailure_) startFailure_("the system could not start it");
    return;
  }
  wxExecuteEnv environment;
  wxGetEnvMap(&environment.env);
  environment.env[kFolderVariable] = wxString(own.c_str(), *wxConvFileName);
  auto* process = new Process(this);
  long pid = 0;
  {
    wxLogNull quiet;
    pid = ExecuteWithFileNames({program_, "--loadlua", script, romPath_}, process, &environment);
  }
  if (pid == 0) {
    delete process;
    RemoveFolderTree(own);
    if (startFailure_) startFailure_("the system could not start it");
    return;
  }
  process_ = process;
  pid_ = pid;
  emulatorFolder_ = own;
  request_ = BridgeRequest();
  sinceStart_.Start();
}

void EmulatorBridge::OnTimer(wxTimerEvent&) {
  if (!waiting_) return;
  std::string reason;
  switch (ReadBridgeAnswer(emulatorFolder_, request_, &reason)) {
    case BridgeAnswer::Loaded:
      StopWaiting();
      if (status_) status_(wxString::Format("Level %d loaded in the running emulator.", level_));
      return;
    case BridgeAnswer::Refused:
      StartAnother("The running emulator did not load the ROM (" + wxString::FromUTF8(reason) +
                   "); a new one was started.");
      return;
    case BridgeAnswer::Loading:
      taken_ = true;
      break;
    case BridgeAnswer::None:
      break;
  }
  const double heartbeat = HeartbeatAge(emulatorFolder_);
  if (taken_) {
    if (heartbeat >= 0 && heartbeat <= kHeartbeatSeconds && waited_.Time() < kLoadMilliseconds) return;
    StartAnother("The emulator did not finish loading the ROM; a new one was started.");
    return;
  }
  if (heartbeat < 0 && sinceStart_.Time() < kStartMilliseconds) return;  // its bridge is not up yet
  if (waited_.Time() < kAnswerMilliseconds) return;
  StartAnother(heartbeat < 0 || heartbeat > kHeartbeatSeconds
                   ? "The emulator did not answer within two seconds (paused or not responding); "
                     "a new one was started."
                   : "The emulator did not answer within two seconds; a new one was started.");
}

void EmulatorBridge::OnEmulatorEnded(Process* process) {
  if (process != process_) return;
  const bool wasWaiting = waiting_;
  LetGo();
  if (wasWaiting) StartAnother("The emulator was closed; a new one was started.");
}

void EmulatorBridge::StopWaiting() {
  if (!waiting_) return;
  waiting_ = false;
  if (timer_) timer_->Stop();
  wxEndBusyCursor();
}

void EmulatorBridge::StartAnother(const wxString& why) {
  LetGo();
  if (!why.empty() && status_) status_(why);
  StartEmulator();
}

void EmulatorBridge::LetGo() {
  StopWaiting();
  if (process_ != nullptr) process_->Forget();
  process_ = nullptr;
  pid_ = 0;
  if (!emulatorFolder_.empty()) RemoveFolderTree(emulatorFolder_);  // its bridge gets no more requests
  emulatorFolder_.clear();
}

void EmulatorBridge::Reset() {
  LetGo();
  if (!folder_.empty()) RemoveFolderTree(folder_);
  folder_.clear();
}

bool EmulatorBridge::StartProgram(const wxString& romFile, const wxString& program) {
  // The toolkit reaps the process when it ends; the caller tells the user of a failure.
  wxLogNull quiet;
  return ExecuteWithFileNames({program, romFile}) != 0;
}
