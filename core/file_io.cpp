#include "core/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "core/path_names.h"

namespace {

std::string Fault(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

std::string NotRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

// The file an output path finally names: symbolic links are followed, also to a target that does
// not exist yet (which the write then creates), as an editor saving through a link does. A link
// the system would not follow for us in a shared folder (IsProtectedLink) is refused, whether or
// not that protection is switched on.
bool FollowLinks(const std::string& path, std::string* target, std::string* error) {
  constexpr int kMostLinks = 40;  // as the system's own limit (ELOOP)
  std::string current = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = current;
      return true;
    }
    if (IsProtectedLink(current)) {
      *error = "cannot write (it is another user's link in a shared folder)";
      return false;
    }
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size() - 1);
    if (length < 0) {
      *error = Fault("cannot follow the link", errno);
      return false;
    }
    const std::string linked(link.data(), static_cast<std::size_t>(length));
    current = !linked.empty() && linked[0] == '/' ? linked : PathIn(FolderOf(current), linked);
  }
  *error = Fault("cannot follow the link", ELOOP);
  return false;
}

// Our temporary files: ".mirk-" and eight hex digits, ".tmp".
constexpr char kTemporaryPrefix[] = ".mirk-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr std::size_t kTemporaryDigits = 8;
// A temporary file lives as long as one write; one this old was left by a writer that was killed.
constexpr std::time_t kStaleTemporaryAge = 60 * 60;

bool IsTemporaryName(const std::string& name) {
  const std::size_t prefix = sizeof kTemporaryPrefix - 1, suffix = sizeof kTemporarySuffix - 1;
  if (name.size() != prefix + kTemporaryDigits + suffix || name.compare(0, prefix, kTemporaryPrefix) != 0 ||
      name.compare(prefix + kTemporaryDigits, suffix, kTemporarySuffix) != 0) {
    return false;
  }
  for (std::size_t i = prefix; i < prefix + kTemporaryDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Removes the temporary files of ours that killed writers left in the folder: our name, a regular
// file of this user, unchanged for kStaleTemporaryAge. Another program's files, and ours that
// another run may still be writing, are left alone. Best effort: a folder that cannot be listed
// is left as it is.
void RemoveStaleTemporaries(int folderFd) {
  const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info;
    if (IsTemporaryName(name) && ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime >= kStaleTemporaryAge) {
      ::unlinkat(folderFd, name.c_str(), 0);
    }
  }
  ::closedir(dir);
}

// Creates a new file in the folder under a short random name that no other file has: a leftover
// of an interrupted run, or another run at the same time, is never reused. `mode` less the umask.
int CreateTemporaryIn(int folderFd, mode_t mode, std::string* temporaryName) {
  RemoveStaleTemporaries(folderFd);
  constexpr int kAttempts = 16;
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%08x%s", kTemporaryPrefix, static_cast<unsigned>(random()), kTemporarySuffix);
    *temporaryName = name;
    const int fd = ::openat(folderFd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The folder `folder` ("" is the working folder) opened to create, rename and remove files in by
// name. O_PATH: a folder this user may search but not list still takes files.
int OpenFolderForNames(const std::string& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

enum class Cut { No, Yes };

// Writes the bytes from the file's start, then cuts the file to their length (when `cut` is Yes),
// flushes it to the disk (unless `flush` is No) and closes it. False, with the first fault in
// *fault, when any of that fails; the file is closed either way.
bool WriteAndClose(FileHandle& file, const uint8_t* bytes, std::size_t size, Cut cut, FlushToDisk flush,
                   int* fault) {
  std::size_t written = 0;
  bool ok = WriteAt(file.fd(), 0, bytes, size, &written, fault);
  if (ok && ((cut == Cut::Yes && ::ftruncate(file.fd(), static_cast<off_t>(size)) != 0) ||
             (flush == FlushToDisk::Yes && ::fsync(file.fd()) != 0))) {
    ok = false;
    *fault = errno;
  }
  const int closed = file.Close();
  if (ok && closed != 0) {
    ok = false;
    *fault = closed;
  }
  return ok;
}

// The largest file that is rewritten in place when it is longer than its new contents: all of
// it is kept in memory, to be put back should the rewrite fail.
constexpr std::size_t kLargestRewrittenInPlace = std::size_t{64} * 1024 * 1024;

// Why the file of `info` cannot be rewritten in place with `size` new bytes, or "" when it can:
// its old bytes must be read to be kept, and kept in memory.
std::string InPlaceRefusal(int folderFd, const std::string& name, const struct stat& info, std::size_t size) {
  if (::faccessat(folderFd, name.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
    return "it cannot be read, to keep its bytes while it is written over";
  }
  const auto length = static_cast<uint64_t>(info.st_size);
  if (length > size && length > kLargestRewrittenInPlace) {
    return "it is longer than " + std::to_string(kLargestRewrittenInPlace) +
           " bytes, too long to keep while it is written over";
  }
  return "";
}

// Puts back the first `overwritten` bytes of `old` and its length, after a rewrite in place that
// failed. The length comes first, so that a new file longer than the old one gives its room back.
bool PutBack(int fd, const std::vector<uint8_t>& old, std::size_t overwritten, FlushToDisk flush, int* fault) {
  std::size_t written = 0;
  if (::ftruncate(fd, static_cast<off_t>(old.size())) != 0) {
    *fault = errno;
    return false;
  }
  if (!WriteAt(fd, 0, old.data(), std::min(overwritten, old.size()), &written, fault)) return false;
  if (flush == FlushToDisk::Yes && ::fsync(fd) != 0) {
    *fault = errno;
    return false;
  }
  return true;
}

// The fallback where the folder takes no new file (or the file may not be renamed over, as
// another user's file in a sticky folder): the existing file is written over from its start, cut
// to the new length and flushed. Its old bytes are read first and put back when any of that
// fails, so that a full disk or a file-size limit leaves the file as it was.
ReplaceResult RewriteInPlace(int folderFd, const std::string& name, const uint8_t* bytes, std::size_t size,
                             std::string* error, FlushToDisk flush) {
  FileHandle file(::openat(folderFd, name.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!file.IsOpen() || ::fstat(file.fd(), &info) != 0) {
    *error = Fault("cannot write", errno);
    return ReplaceResult::CannotCreate;
  }
  const std::string refusal = InPlaceRefusal(folderFd, name, info, size);
  if (!S_ISREG(info.st_mode) || !refusal.empty()) {
    *error = "cannot write (" + (S_ISREG(info.st_mode) ? refusal : NotRegularReason(info.st_mode)) + ")";
    return ReplaceResult::CannotCreate;
  }
  std::vector<uint8_t> old(static_cast<std::size_t>(info.st_size));
  std::size_t kept = 0;
  std::string readFault;
  if (!ReadAt(file.fd(), 0, old.data(), old.size(), &kept, &readFault)) {
    *error = readFault;
    return ReplaceResult::CannotCreate;
  }
  old.resize(kept);

  std::size_t written = 0;
  int fault = 0;
  bool ok = WriteAt(file.fd(), 0, bytes, size, &written, &fault);
  if (ok && size < old.size() && ::ftruncate(file.fd(), static_cast<off_t>(size)) != 0) {
    ok = false;
    fault = errno;
  }
  if (ok && flush == FlushToDisk::Yes && ::fsync(file.fd()) != 0) {
    ok = false;
    fault = errno;
  }
  if (ok) {
    const int closed = file.Close();
    if (closed == 0) return ReplaceResult::Written;
    fault = closed;
    file = FileHandle(::openat(folderFd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  }
  int putBackFault = 0;
  if (!file.IsOpen()) {
    putBackFault = errno;
  } else if (PutBack(file.fd(), old, written, flush, &putBackFault)) {
    putBackFault = file.Close();
  }
  *error = Fault("cannot write", fault);
  if (putBackFault != 0) {
    *error += "; its old bytes could not be put back (" + std::string(std::strerror(putBackFault)) +
              "), it holds part of the new ones";
  }
  return ReplaceResult::CannotWrite;
}

}  // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int FileHandle::Close() {
  if (fd_ < 0) return 0;
  // Not retried after EINTR: on Linux the descriptor is gone either way.
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 ? 0 : errno;
}

namespace {

// What an open of an input gave, kept only when it is a regular file.
bool TakeRegularFile(FileHandle opened, FileHandle* file, std::string* error) {
  if (!opened.IsOpen()) {
    *error = Fault("cannot open", errno);
    return false;
  }
  struct stat info;
  if (::fstat(opened.fd(), &info) != 0) {
    *error = Fault("cannot read", errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = "cannot read (" + NotRegularReason(info.st_mode) + ")";
    return false;
  }
  // Reads of a regular file never wait anyway; clearing the flag keeps them plain.
  const int flags = ::fcntl(opened.fd(), F_GETFL);
  if (flags >= 0) ::fcntl(opened.fd(), F_SETFL, flags & ~O_NONBLOCK);
  *file = std::move(opened);
  return true;
}

}  // namespace

bool OpenForReading(const std::string& path, FileHandle* file, std::string* error) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer that never comes.
  return TakeRegularFile(FileHandle(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), file, error);
}

bool OpenForReadingIn(int folderFd, const std::string& name, FileHandle* file, std::string* error) {
  return TakeRegularFile(FileHandle(::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)),
                         file, error);
}

bool IsProtectedLink(const std::string& path) {
  struct stat link, folder;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  const std::string folderPath = FolderOf(path);
  if (::stat(folderPath.empty() ? "." : folderPath.c_str(), &folder) != 0) return false;
  // As the kernel's may_follow_link: only in a sticky folder that everyone may write, and only a
  // link owned by neither the one who follows it nor the folder's owner.
  return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && link.st_uid != ::geteuid() &&
         link.st_uid != folder.st_uid;
}

std::string NotARegularFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::string();
  return NotRegularReason(info.st_mode);
}

bool ReadAt(int fd, int64_t offset, uint8_t* buffer, std::size_t size, std::size_t* got,
            std::string* error) {
  *got = 0;
  while (*got < size) {
    const ssize_t count = ::pread(fd, buffer + *got, size - *got, static_cast<off_t>(offset) + static_cast<off_t>(*got));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      *error = Fault("cannot read", errno);
      return false;
    }
    if (count == 0) break;  // the end of the file
    *got += static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteAt(int fd, int64_t offset, const uint8_t* bytes, std::size_t size, std::size_t* written,
             int* fault) {
  *written = 0;
  while (*written < size) {
    const ssize_t count =
        ::pwrite(fd, bytes + *written, size - *written, static_cast<off_t>(offset) + static_cast<off_t>(*written));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      *fault = count == 0 ? EIO : errno;
      return false;
    }
    *written += static_cast<std::size_t>(count);
  }
  return true;
}

bool ReadFilePrefix(const std::string& path, std::size_t size, std::vector<uint8_t>* bytes,
                    std::string* error) {
  FileHandle file;
  if (!OpenForReading(path, &file, error)) return false;
  bytes->assign(size, 0);
  std::size_t got = 0;
  if (!ReadAt(file.fd(), 0, bytes->data(), size, &got, error)) return false;
  bytes->resize(got);
  return true;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                         std::string* error) {
  FileHandle file;
  bytes->clear();
  if (!OpenForReading(path, &file, error)) return ReadResult::Failed;
  return ReadWholeOpenFile(file.fd(), maxBytes, bytes, error);
}

ReadResult ReadWholeOpenFile(int fd, std::size_t maxBytes, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->clear();
  // One byte more than allowed tells a file that is too large from one that is just as large.
  // The pieces grow from 4 KB to 64 KB, so that a small file costs no large buffer to clear.
  constexpr std::size_t kLargestChunk = 1 << 16;
  std::size_t chunk = 1 << 12;
  for (;;) {
    const std::size_t room = maxBytes + 1 - bytes->size();
    const std::size_t start = bytes->size();
    bytes->resize(start + (room < chunk ? room : chunk));
    if (chunk < kLargestChunk) chunk *= 2;
    std::size_t got = 0;
    if (!ReadAt(fd, static_cast<int64_t>(start), bytes->data() + start, bytes->size() - start, &got, error)) {
      bytes->clear();
      return ReadResult::Failed;
    }
    bytes->resize(start + got);
    if (bytes->size() > maxBytes) {
      bytes->clear();
      *error = "larger than " + std::to_string(maxBytes) + " bytes";
      return ReadResult::TooLarge;
    }
    if (got == 0) return ReadResult::Ok;
  }
}

ReplaceResult ReplaceFile(const std::string& path, const uint8_t* bytes, std::size_t size,
                          std::string* error, FlushToDisk flush) {
  FileReplacement replacement;
  const ReplaceResult prepared = replacement.Prepare(path, bytes, size, error, flush);
  return prepared == ReplaceResult::Written ? replacement.Commit(error) : prepared;
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlinkat(folder_.fd(), temporary_.c_str(), 0);
}

ReplaceResult FileReplacement::Prepare(const std::string& path, const uint8_t* bytes,
                                       std::size_t size, std::string* error, FlushToDisk flush) {
  // What the path finally names, through every kind of link: /dev/stdout names a pipe or a
  // terminal through a link of /proc that names no path.
  struct stat named;
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    *error = "cannot write (" + NotRegularReason(named.st_mode) + ")";
    return ReplaceResult::CannotCreate;
  }
  std::string target;
  if (!FollowLinks(path, &target, error)) return ReplaceResult::CannotCreate;
  FileHandle folder(OpenFolderForNames(FolderOf(target)));
  if (!folder.IsOpen()) {
    *error = Fault("cannot create a file in its folder", errno);
    return ReplaceResult::CannotCreate;
  }
  return PrepareIn(folder.fd(), FileNameOf(target), bytes, size, error, flush);
}

ReplaceResult FileReplacement::PrepareIn(int folderFd, const std::string& name, const uint8_t* bytes,
                                         std::size_t size, std::string* error, FlushToDisk flush, mode_t mostBits) {
  flush_ = flush;
  bytes_ = bytes;
  size_ = size;
  name_ = name;
  folder_ = FileHandle(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
  if (!folder_.IsOpen()) {
    *error = Fault("cannot write", errno);
    return ReplaceResult::CannotCreate;
  }
  // A link of this name is replaced itself, never followed (Prepare has followed the user's own).
  struct stat existing;
  const bool exists = ::fstatat(folder_.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  const bool regular = exists && S_ISREG(existing.st_mode);
  if (exists && !regular && !S_ISLNK(existing.st_mode)) {
    *error = "cannot write (" + NotRegularReason(existing.st_mode) + ")";
    return ReplaceResult::CannotCreate;
  }

  FileHandle file(CreateTemporaryIn(folder_.fd(), mostBits & 0666, &temporary_));
  if (!file.IsOpen()) {
    const int fault = errno;
    temporary_.clear();
    // The folder takes no new file, but the file itself may still be written: that is checked
    // now, so that Commit fails only where a write fails.
    *error = Fault("cannot create a file in its folder", fault);
    if (regular && (fault == EACCES || fault == EPERM) &&
        ::faccessat(folder_.fd(), name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) {
      const std::string refusal = InPlaceRefusal(folder_.fd(), name, existing, size);
      if (refusal.empty()) {
        inPlace_ = true;
        return ReplaceResult::Written;
      }
      *error += ", and the file cannot be written in place: " + refusal;
    }
    return ReplaceResult::CannotCreate;
  }
  int fault = 0;
  // The permission bits of the file replaced, without setuid, setgid and sticky: the new file
  // belongs to whoever writes it, who may not be the old file's owner.
  const bool moded = !regular || ::fchmod(file.fd(), existing.st_mode & mostBits & 0777) == 0;
  if (!moded) fault = errno;
  if (!moded || !WriteAndClose(file, bytes, size, Cut::No, flush, &fault)) {
    ::unlinkat(folder_.fd(), temporary_.c_str(), 0);
    temporary_.clear();
    *error = Fault("cannot write", fault);
    return ReplaceResult::CannotWrite;
  }
  return ReplaceResult::Written;
}

ReplaceResult FileReplacement::Commit(std::string* error) {
  if (inPlace_) {
    inPlace_ = false;
    return RewriteInPlace(folder_.fd(), name_, bytes_, size_, error, flush_);
  }
  const int folder = folder_.fd();
  // Without the wait for the disk, the new file and the one it replaces trade names in one step
  // and the old one is removed: renaming over an existing file would make ext4 start writing the
  // new bytes out at once, which costs a small command more than all its other work. Where
  // there is no file to replace, or the filesystem cannot exchange names, a rename does it.
  if (flush_ == FlushToDisk::No &&
      ::renameat2(folder, temporary_.c_str(), folder, name_.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlinkat(folder, temporary_.c_str(), 0);  // now the old file
    temporary_.clear();
    return ReplaceResult::Written;
  }
  if (::renameat(folder, temporary_.c_str(), folder, name_.c_str()) != 0) {
    const int fault = errno;
    *error = Fault("cannot write", fault);
    // Another user's file in a sticky folder (as /tmp) may be written but not renamed over.
    struct stat existing;
    if ((fault == EPERM || fault == EACCES) && ::fstatat(folder, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode) && ::faccessat(folder, name_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) {
      ::unlinkat(folder, temporary_.c_str(), 0);
      temporary_.clear();
      return RewriteInPlace(folder, name_, bytes_, size_, error, flush_);
    }
    return ReplaceResult::CannotWrite;  // the destructor removes the new file
  }
  temporary_.clear();
  return ReplaceResult::Written;
}
