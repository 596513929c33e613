#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// fceux as the editor starts it for Test, watched by a test: a program named fceux-watched that
// the editor takes for fceux (it starts with "fceux") and that starts the real fceux under the
// same display with watch_bridge.lua, which runs the editor's bridge script and writes down every
// level the demo program shows.
class WatchedFceux {
 public:
  // The program and what the emulators write go into `folder`, a folder of the caller's own.
  explicit WatchedFceux(const std::string& folder);
  // Ends every emulator started through the program (SIGKILL by its process id: fceux does not
  // end on SIGTERM).
  ~WatchedFceux();
  WatchedFceux(const WatchedFceux&) = delete;
  WatchedFceux& operator=(const WatchedFceux&) = delete;

  // The emulator path to give the editor.
  const std::string& Program() const { return program_; }

  // The process ids of the emulators started so far, the first first.
  std::vector<pid_t> Pids() const;

  struct Shown {
    int level = -1;  // index 0 to 49
    std::vector<uint8_t> nametables;
  };
  // The levels the emulator `pid` has shown, in order.
  std::vector<Shown> ShownBy(pid_t pid) const;

  // Pauses the emulator `pid` at its next frame, as its Pause key does.
  void Pause(pid_t pid) const;

  // Ends the emulator `pid` as a closed window ends, without a word to the editor.
  void Kill(pid_t pid) const;

 private:
  std::string folder_;
  std::string program_;
};
