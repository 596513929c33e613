/*
 * Writes a shell script that takes the place of fceux, and follows the emulators started through
 * it by files in one folder. Each start appends its process id to pids; that id then names the
 * shown- file ShownBy reads and the pause- file Pause creates.
 */
#include "watched_fceux.h"

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fceux_run.h"

namespace {

constexpr const char* kEmulator = "/usr/games/fceux";
constexpr const char* kWatchScript = MIRK_SOURCE_DIR "/tests/emulator/watch_bridge.lua";

// A path in single quotes for the shell.
std::string Quoted(const std::string& text) {
  // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
  // quote and reopens them: a'b becomes 'a'\''b'.
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

WatchedFceux::WatchedFceux(const std::string& folder) : folder_(folder), program_(folder + "/fceux-watched") {
  std::filesystem::create_directories(folder_ + "/home");
  // The editor starts it as `fceux-watched --loadlua BRIDGE ROM`.
  std::ofstream script(program_);
  // exec keeps the process id, so $$ is the id of fceux itself and Kill reaches it directly.
  script << "#!/bin/sh\n"
         << "echo $$ >> " << Quoted(folder_ + "/pids") << "\n"
         << "HOME=" << Quoted(folder_ + "/home") << " SDL_AUDIODRIVER=dummy MIRK_WATCH_BRIDGE=\"$2\" "
         << "MIRK_WATCH_OUT=" << Quoted(folder_) << "/shown-$$ MIRK_WATCH_PAUSE=" << Quoted(folder_)
         << "/pause-$$ exec " << kEmulator << " --loadlua " << Quoted(kWatchScript) << " \"$3\"\n";
  script.close();
  ::chmod(program_.c_str(), 0755);
}

WatchedFceux::~WatchedFceux() {
  for (pid_t pid : Pids()) Kill(pid);
}

std::vector<pid_t> WatchedFceux::Pids() const {
  std::vector<pid_t> pids;
  // Before the first start there is no file, and the list is empty.
  std::ifstream in(folder_ + "/pids");
  long pid = 0;
  while (in >> pid) pids.push_back(static_cast<pid_t>(pid));
  return pids;
}

std::vector<WatchedFceux::Shown> WatchedFceux::ShownBy(pid_t pid) const {
  std::vector<Shown> shown;
  std::ifstream in(folder_ + "/shown-" + std::to_string(pid));
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written
    std::istringstream fields(line);
    std::string key, hex;
    Shown one;
    if (fields >> key >> one.level >> hex && key == "shown") {
      one.nametables = BytesFromHex(hex);
      shown.push_back(one);
    }
  }
  return shown;
}

// The temporary stream closes at the end of the statement, which writes the file out.
void WatchedFceux::Pause(pid_t pid) const { std::ofstream(folder_ + "/pause-" + std::to_string(pid)) << "pause\n"; }

void WatchedFceux::Kill(pid_t pid) const {
  // Only the ids this object's program wrote: every one is an emulator it started.
  ::kill(pid, SIGKILL);
}
