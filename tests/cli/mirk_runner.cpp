/*
 * Runs the built mirk in a child process and gives tests the file helpers they need around it. The
 * child's output goes to two unlinked temporary files, which the parent reads once the child has
 * ended, so mirk can print any amount without blocking on a full pipe. The file helpers mostly
 * report failure through their results, such as an empty string or vector, and do not throw.
 */
#include "mirk_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string SlurpAndClose(int fd) {
  std::string text;
  // The child wrote through the same open file, so the shared position stands at the end of its
  // output.
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

int AnonymousFile() {
  char name[] = "/tmp/mirk-run-XXXXXX";
  const int fd = mkstemp(name);
  // The file lives on through its descriptor and vanishes when the last one is closed, even if the
  // test crashes.
  if (fd >= 0) unlink(name);
  return fd;
}

}  // namespace

MirkRun RunMirk(const std::vector<std::string>& arguments, rlim_t fileSizeLimit, bool stdinPipe) {
  const std::string path = std::string(MIRK_BUILD_DIR) + "/mirk";
  std::vector<std::string> argvStrings{path};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers reach into argvStrings, which must not change from here until execv.
  for (std::string& argument : argvStrings) argv.push_back(&argument[0]);
  argv.push_back(nullptr);

  MirkRun run;
  const int out = AnonymousFile();
  const int err = AnonymousFile();
  if (out < 0 || err < 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    int pipeEnds[2];
    // The child keeps the pipe's write end open itself, so a read waits instead of meeting end of
    // file.
    if (stdinPipe && (pipe(pipeEnds) != 0 || dup2(pipeEnds[0], STDIN_FILENO) < 0)) _exit(126);
    alarm(60);  // kept across exec: a mirk that hangs is ended
    if (fileSizeLimit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execv(path.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.out = SlurpAndClose(out);
  run.err = SlurpAndClose(err);
  return run;
}

std::string MakeScratchFolder() {
  char name[] = "/tmp/mirk-test-XXXXXX";
  return mkdtemp(name) != nullptr ? name : "";
}

void RemoveFolder(const std::string& path) {
  for (const std::string& entry : FolderEntries(path)) {
    const std::string full = path + "/" + entry;
    struct stat info;
    // lstat does not follow links, so a link to a folder is unlinked and that folder's contents
    // stay.
    if (lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      RemoveFolder(full);
    else
      unlink(full.c_str());
  }
  rmdir(path.c_str());
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}
