#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/stopwatch.h>
#include <wx/string.h>

#include "editor/bridge_files.h"

class wxTimer;
class wxTimerEvent;

// Test with fceux, reusing the emulator window: the first Test starts fceux with the bridge
// script (mirk_bridge.lua) and keeps hold of the process; each later Test, while that fceux runs,
// asks the bridge to load the saved ROM and power-cycle, and waits for its answer without
// blocking the window (a timer, a busy cursor). An emulator that has ended is noticed at once;
// one that does not answer within two seconds (paused, hung, the bridge failed), or stops running
// its frames while it loads, is left alone and a new one is started. Owned by the application
// object.
class EmulatorBridge {
 public:
  using Report = std::function<void(const wxString& text)>;

  EmulatorBridge();
  // Removes the run's folder; an emulator still running goes on without the editor.
  ~EmulatorBridge();
  EmulatorBridge(const EmulatorBridge&) = delete;
  EmulatorBridge& operator=(const EmulatorBridge&) = delete;

  // Whether Test goes through the bridge with this emulator: fceux, by its file name.
  static bool IsFceux(const wxString& program);
  // Starts `program` with `romFile` as its one argument (no shell) and does not wait for it.
  // False when it could not be started. Also Test's start of an emulator without the bridge.
  static bool StartProgram(const wxString& romFile, const wxString& program);

  // How the bridge tells the user what happened: `status` puts a text in the status line,
  // `startFailure` reports an emulator that could not be started (with the reason).
  void SetReports(Report status, Report startFailure);

  // The start of the emulator for Test, after the ROM was saved: loads `romPath` into the fceux
  // started before when it still runs, otherwise starts `program` with the bridge on it. `level`
  // (1 to 50) is named in the emulator's message.
  void Run(const wxString& program, const wxString& romPath, int level);

  // Lets go of the emulator (it runs on), stops waiting and removes the run's folder.
  void Reset();

  long EmulatorPid() const { return pid_; }  // 0 while the bridge holds no emulator
  bool IsWaiting() const { return waiting_; }

  // The bridge script: beside the program (the build folder), or in share/mirktoller of an
  // installed one. Empty when there is none.
  static wxString ScriptPath();
  // The same lookup for a program in `programFolder`.
  static wxString FindScript(const wxString& programFolder);
  // Takes the script from `path` instead (an empty string restores the lookup); for the tests.
  static void OverrideScriptPath(const wxString& path);

 private:
  class Process;

  void StartEmulator();
  void OnTimer(wxTimerEvent& event);
  void OnEmulatorEnded(Process* process);
  void StopWaiting();
  // Lets go of the emulator that did not do as asked, says why, and starts a new one.
  void StartAnother(const wxString& why);
  void LetGo();

  wxString program_;
  wxString romPath_;
  int level_ = 0;
  std::string folder_;          // the run's private folder, made at the first start
  std::string emulatorFolder_;  // the held emulator's own folder in it
  int starts_ = 0;
  Process* process_ = nullptr;  // the held emulator; it deletes itself when the emulator ends
  long pid_ = 0;
  wxStopWatch sinceStart_;
  BridgeRequest request_;  // the last request to the held emulator
  bool waiting_ = false;
  bool taken_ = false;  // the bridge has answered that it loads the ROM
  wxStopWatch waited_;
  std::unique_ptr<wxTimer> timer_;  // made at the first wait: the toolkit runs by then
  Report status_;
  Report startFailure_;
};
