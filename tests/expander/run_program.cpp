/*
 * Starts a program in a forked child with its output sent into a pipe, which the parent reads
 * until end of file, then reaps the child for its exit status. With a time limit, poll() wakes the
 * parent at a deadline, and each expiry takes a stronger step before a new deadline is set. A
 * failed pipe() or fork() gives back the untouched result, with exitStatus -1 and no output.
 */
#include "run_program.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline for poll(); -1 (no limit) when there is no deadline.
int MillisecondsLeft(bool limited, Clock::time_point deadline) {
  if (!limited) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // A passed deadline must become 0, since poll() takes a negative timeout as no limit.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void KillNamedProcess(const std::string& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  // A missing file or one without a number kills nothing. To kill(), 0 and negative values mean
  // groups of processes, and 1 is init.
  if (in >> pid && pid > 1) kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace

RunResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const RunOptions& options) {
  std::vector<std::string> argvStrings{options.argv0.empty() ? path : options.argv0};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into argvStrings, which must not change from here until execv().
  for (std::string& argument : argvStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = options.environment;

  RunResult result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return result;
  }
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    if (options.withStandardError) dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    if (options.fileSizeLimit != RLIM_INFINITY) {
      // As in a shell after `ulimit -f`: SIGXFSZ ends a program that does not ignore it.
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // putenv() keeps the pointer instead of copying, so the entries must be writable and live
    // until execv().
    for (std::string& entry : environment) {
      if (putenv(entry.data()) != 0) _exit(126);
    }
    execv(path.c_str(), argv.data());
    // Reached only if execv() failed; _exit() leaves the parent's copied stdio buffers unflushed.
    _exit(127);
  }
  // While the parent held this write end, read() could never report end of file.
  close(pipeEnds[1]);

  const bool limited = options.timeoutSeconds > 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.timeoutSeconds);
  bool killedNamed = false;
  bool killedChild = false;
  pollfd readable{pipeEnds[0], POLLIN, 0};
  char buffer[512];
  for (;;) {
    const int ready = poll(&readable, 1, MillisecondsLeft(limited, deadline));
    if (ready < 0) break;
    if (ready == 0) {
      // Hung: end the named process first, so that the started program can clean up after it.
      result.timedOut = true;
      // With timeoutSeconds 10 and a silent program, the named process is killed at 10 s, the
      // child at 15 s, and reading stops at 20 s, even if a descendant still holds the pipe open.
      // Without a pid file the child goes first, at 10 s.
      if (!killedNamed && !options.killPidFile.empty()) {
        KillNamedProcess(options.killPidFile);
        killedNamed = true;
      } else if (!killedChild) {
        kill(child, SIGKILL);
        killedChild = true;
      } else {
        break;
      }
      deadline = Clock::now() + std::chrono::seconds(5);
      continue;
    }
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
    if (count <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);
  int status = 0;
  pid_t ended = 0;
  if (limited) {
    // The output is closed; a program that still runs after five more seconds is hung too.
    for (int i = 0; i < 100 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(50000);
    if (ended == 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
    }
  }
  // Still 0 when there is no limit or the child was just killed, so this wait may block.
  if (ended == 0) ended = waitpid(child, &status, 0);
  if (ended == child && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}
