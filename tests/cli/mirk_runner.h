#pragma once

// Runs the built build/mirk as a user would, in a child process, and collects what it printed.

#include <sys/resource.h>

#include <string>
#include <vector>

struct MirkRun {
  int exitStatus = -1;  // -1 when mirk did not exit normally
  std::string out;      // standard output
  std::string err;      // standard error
};

// fileSizeLimit sets RLIMIT_FSIZE in the child, with SIGXFSZ at its default action (which ends
// a program that does not ignore it) as in a user's shell after `ulimit -f`. stdinPipe gives mirk
// a pipe that nobody writes to as its standard input, so that reading /dev/stdin would wait for
// ever. A mirk that runs longer than a minute is ended (exitStatus -1).
MirkRun RunMirk(const std::vector<std::string>& arguments, rlim_t fileSizeLimit = RLIM_INFINITY,
                bool stdinPipe = false);

// A fresh empty folder for one test, removed by the caller with RemoveFolder.
std::string MakeScratchFolder();
void RemoveFolder(const std::string& path);

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const void* bytes, std::size_t size);
bool FileExists(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& path);
