#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

// Runs a built program as a user would, in a child process, and collects what it printed.
struct RunOptions {
  std::string argv0;                      // the name the program is started under; empty: its path
  std::string workingDirectory;           // empty: the test's own
  rlim_t fileSizeLimit = RLIM_INFINITY;   // RLIMIT_FSIZE, with SIGXFSZ ignored so writes fail
};

struct RunResult {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string output;   // standard output
};

RunResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const RunOptions& options = {});
