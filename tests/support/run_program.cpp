#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// A file without a name: the child writes into it, the parent reads it after the child ended
// (unlike a pipe, it never fills up and blocks a child nobody reads from yet).
int AnonymousFile() {
  char name[] = "/tmp/mirk-run-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

std::string ReadAndClose(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

void KillNamedProcess(const std::string& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  if (in >> pid && pid > 1) kill(static_cast<pid_t>(pid), SIGKILL);
}

// Waits for the child and returns its wait status (-1 when it cannot be had). After
// timeoutSeconds (0: never) ends the named process, then the child, each by its own id.
int WaitFor(pid_t child, const RunOptions& options, bool* timedOut) {
  int status = 0;
  if (options.timeoutSeconds <= 0) return waitpid(child, &status, 0) == child ? status : -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  bool killedNamed = options.killPidFile.empty();
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      *timedOut = true;
      if (!killedNamed) {
        // The named process first, so that the started program can clean up after it.
        KillNamedProcess(options.killPidFile);
        killedNamed = true;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        continue;
      }
      kill(child, SIGKILL);
      return waitpid(child, &status, 0) == child ? status : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                      const RunOptions& options) {
  std::vector<std::string> argvStrings{options.argv0.empty() ? path : options.argv0};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argvStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = options.environment;  // putenv keeps the strings

  ProgramRun run;
  const int out = AnonymousFile();
  const int err = AnonymousFile();
  if (out < 0 || err < 0) {
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (options.standardOutput.empty()) {
      dup2(out, STDOUT_FILENO);
    } else {
      const int file = open(options.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(126);
    }
    dup2(err, STDERR_FILENO);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    int pipeEnds[2];
    if (options.stdinPipe && (pipe(pipeEnds) != 0 || dup2(pipeEnds[0], STDIN_FILENO) < 0)) _exit(126);
    // A program gets the input the test names, or none (/dev/null): never the test's own, which
    // may be a terminal, a pipe, or closed so that some file the test opened takes its place.
    if (!options.stdinPipe) {
      const char* input = options.standardInput.empty() ? "/dev/null" : options.standardInput.c_str();
      const int file = open(input, O_RDONLY);
      if (file < 0 || dup2(file, STDIN_FILENO) < 0) _exit(126);
    }
    if (options.fileSizeLimit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    for (std::string& entry : environment)
      if (putenv(entry.data()) != 0) _exit(126);
    execvp(path.c_str(), argv.data());  // a name without a slash is looked up in PATH
    _exit(127);
  }
  if (child > 0) {
    const int status = WaitFor(child, options, &run.timedOut);
    if (status != -1 && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  }
  run.out = ReadAndClose(out);
  run.err = ReadAndClose(err);
  return run;
}

std::string BuiltProgram(const std::string& name) { return std::string(MIRK_BUILD_DIR) + "/" + name; }

ProgramRun RunMirk(const std::vector<std::string>& arguments, const RunOptions& options) {
  RunOptions limited = options;
  if (limited.timeoutSeconds == 0) limited.timeoutSeconds = 60;
  return RunProgram(BuiltProgram("mirk"), arguments, limited);
}
