/*
 * Keeps one folder descriptor and looks names up relative to it, so that later steps act on the
 * folder that was opened even when its path is renamed or replaced meanwhile. Open must have
 * succeeded before entries are listed, read, replaced or removed. The stored path only serves to
 * build paths for the caller.
 */
#include "core/open_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/path_names.h"

bool OpenFolder::Open(const std::string& path, std::string* error) {
  path_ = path;
  folder_ = FileHandle(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_.IsOpen()) {
    *error = std::string("cannot open (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

std::string OpenFolder::PathOf(const std::string& name) const { return PathIn(path_, name); }

std::vector<std::string> OpenFolder::Names() const {
  std::vector<std::string> names;
  // A second descriptor, since closedir closes the one given to fdopendir. Opening "." anew, where
  // dup would share the read position, lets each call list from the first entry.
  const int listed = ::openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return names;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

bool OpenFolder::Has(const std::string& name) const {
  struct stat info;
  // A link whose target is gone still counts, as the link itself is looked at.
  return ::fstatat(fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

ReadResult OpenFolder::ReadWhole(const std::string& name, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                                 std::string* error) const {
  FileHandle file;
  bytes->clear();
  if (!OpenForReadingIn(fd(), name, &file, error)) return ReadResult::Failed;
  return ReadWholeOpenFile(file.fd(), maxBytes, bytes, error);
}

ReplaceResult OpenFolder::Replace(const std::string& name, const uint8_t* bytes, std::size_t size, mode_t mostBits,
                                  FlushToDisk flush, std::string* error) const {
  FileReplacement replacement;
  const ReplaceResult prepared = replacement.PrepareIn(fd(), name, bytes, size, error, flush, mostBits);
  return prepared == ReplaceResult::Written ? replacement.Commit(error) : prepared;
}

int OpenFolder::Remove(const std::string& name) const {
  // With flags 0 a link is removed, not its target, and a folder is refused.
  return ::unlinkat(fd(), name.c_str(), 0) == 0 ? 0 : errno;
}
