#pragma once
// Runs a program (a path, or a name looked up in PATH) as a user would, in a child process, and collects what it printed. The
// one way the tests start programs: the child is waited for, or ended by its own process id.

#include <sys/resource.h>

#include <string>
#include <vector>

struct RunOptions {
  std::string argv0;                     // the name the program is started under; empty: its path
  std::string workingDirectory;          // empty: the test's own
  // RLIMIT_FSIZE, with SIGXFSZ at its default action (which ends a program that does not ignore
  // it), as in a user's shell after `ulimit -f`.
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool stdinPipe = false;  // standard input a pipe nobody writes to: a read of it waits for ever
  std::string standardOutput;  // empty: collected into `out`; otherwise a file it goes to (/dev/full)
  std::string standardInput;   // empty: /dev/null (or the pipe above); otherwise a file it reads
  std::vector<std::string> environment;  // NAME=VALUE entries set on top of the test's own
  // Seconds to wait before the run counts as hung; 0 waits for the end. A hung run is ended by
  // SIGKILL of the process whose id stands in killPidFile (a program that the started one runs
  // and names there, such as the emulator under xvfb-run), then, five seconds later, of the
  // started program itself if it still has not ended.
  int timeoutSeconds = 0;
  std::string killPidFile;
};

struct ProgramRun {
  int exitStatus = -1;    // -1 when the program did not exit normally
  bool timedOut = false;  // it was still running after timeoutSeconds and was ended
  std::string out;        // standard output
  std::string err;        // standard error
};

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                      const RunOptions& options = {});

// The programs of this build.
std::string BuiltProgram(const std::string& name);  // MIRK_BUILD_DIR/name
// A mirk that runs longer than a minute (or options.timeoutSeconds) is ended: exitStatus -1.
ProgramRun RunMirk(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Options that only limit the size of the files the program may write.
inline RunOptions FileSizeLimited(rlim_t bytes) {
  RunOptions options;
  options.fileSizeLimit = bytes;
  return options;
}

// Options that only give the program a standard input that never delivers.
inline RunOptions WithSilentStdin() {
  RunOptions options;
  options.stdinPipe = true;
  return options;
}
