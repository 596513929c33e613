#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

// Runs a built program as a user would, in a child process, and collects what it printed.
struct RunOptions {
  std::string argv0;                      // the name the program is started under; empty: its path
  std::string workingDirectory;           // empty: the test's own
  rlim_t fileSizeLimit = RLIM_INFINITY;   // RLIMIT_FSIZE, with SIGXFSZ at its default action
  std::vector<std::string> environment;   // NAME=VALUE entries set on top of the test's own
  bool withStandardError = false;         // collect standard error into output too
  // Seconds to wait before the run counts as hung; 0 waits for the end. A hung run is ended by
  // SIGKILL of the process whose id stands in killPidFile (a program that the started one runs
  // and names there, such as the emulator under xvfb-run), then of the started program itself
  // if it still does not end. Processes are only ever ended by their own ids.
  int timeoutSeconds = 0;
  std::string killPidFile;
};

struct RunResult {
  int exitStatus = -1;    // -1 when the program did not exit normally
  bool timedOut = false;  // it was ended after timeoutSeconds
  std::string output;     // standard output
};

RunResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const RunOptions& options = {});
