#pragma once

// File input and output for all three programs (the editor, mirk and Brimmer): opening inputs,
// reading them whole or in part, positioned reads and writes for the ROM, and safe replacement
// of output files. Standard library and POSIX only.
//
// Errors come back as short lowercase texts with the system's reason ("cannot open (No such file
// or directory)", "cannot read (it is a pipe)") that the caller puts after the file's name.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Ignores SIGXFSZ, so that a write beyond the file-size limit (ulimit -f) fails with EFBIG like
// a write to a full disk, and is undone or removed, instead of killing the program half-way
// through. Every program calls it first thing.
void IgnoreFileSizeSignal();

// A file descriptor owned by one object; closed when the object goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  int fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // 0, or the errno of a close that failed (a write the system had delayed can fail there).
  int Close();

 private:
  int fd_ = -1;
};

// Opens an existing file for reading. Only a regular file is taken: a named pipe, a device, a
// socket or a folder is refused with a reason ("cannot read (it is a pipe)"). The open itself never
// waits, also not for the writer of a named pipe.
bool OpenForReading(const std::string& path, FileHandle* file, std::string* error);

// OpenForReading for the file `name` inside an opened folder, never through a symbolic link: a
// link of that name is refused ("cannot open (Too many levels of symbolic links)").
bool OpenForReadingIn(int folderFd, const std::string& name, FileHandle* file, std::string* error);

// Whether `path` is a symbolic link that the system's protection of shared folders
// (fs.protected_symlinks) keeps a program from following: a link in a sticky folder that everyone
// may write (such as /tmp), owned by neither this user nor the folder's owner. Another user could
// have planted it to make us write where they may not. Told whether or not the protection is on.
bool IsProtectedLink(const std::string& path);

// What stands at `path` when it is there but is no regular file ("it is a folder", "it is a pipe",
// "it is a device", "it is a socket"; symbolic links followed). Empty for a regular file and
// where nothing stands.
std::string NotARegularFile(const std::string& path);

// Reads up to `size` bytes at `offset` into `buffer`; *got is less than size only where the
// file ends. Interrupted reads are resumed. The file's reported size is not trusted (files of
// /proc report 0), reading goes on until the file itself says it has ended.
bool ReadAt(int fd, int64_t offset, uint8_t* buffer, std::size_t size, std::size_t* got,
            std::string* error);

// Writes all `size` bytes at `offset`. False, with *written bytes done and the system's errno
// in *fault, when any of them could not be written (a full disk, a file-size limit).
bool WriteAt(int fd, int64_t offset, const uint8_t* bytes, std::size_t size, std::size_t* written,
             int* fault);

// Reads the first `size` bytes of the file, or all of it when it is shorter: *bytes gets what the
// file holds, never more than `size`.
bool ReadFilePrefix(const std::string& path, std::size_t size, std::vector<uint8_t>* bytes,
                    std::string* error);

enum class ReadResult { Ok, Failed, TooLarge };

// Reads the whole file. A file of more than maxBytes is not read in full and gives TooLarge;
// error then says "larger than N bytes".
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                         std::string* error);
// The same for a file opened already.
ReadResult ReadWholeOpenFile(int fd, std::size_t maxBytes, std::vector<uint8_t>* bytes, std::string* error);

// Whether a replacement waits for the new bytes to reach the disk before it puts them in place.
// Without the wait, a crash of the machine soon after can leave the file empty (never a mix of
// old and new); a file that any rerun makes again, such as a picture, can take that for the time
// the wait costs, which is most of a small command's.
enum class FlushToDisk { Yes, No };

enum class ReplaceResult {
  Written,
  CannotCreate,  // the new file could not be made: nothing was written anywhere
  CannotWrite,   // writing, flushing or renaming it failed: what was written is removed
};

// Writes the bytes as the file `path` so that it holds either its old contents or all the new
// ones: they go to a new file with a short temporary name in the same folder (a name built on
// `path` could be too long where `path` itself is not), flushed to the disk (unless `flush` is
// No) and renamed over `path`. An output that is a symbolic link is written through to the file
// it names, unless it is another user's link in a shared folder (IsProtectedLink), which is
// refused as the system refuses to follow it. The new file goes to a short temporary name
// ".mirk-XXXXXXXX.tmp"; such files of this user that a killed writer left in the folder, unchanged
// for an hour, are removed first. A replaced file keeps its permission bits (never setuid, setgid or sticky); a new one
// gets 0666 less the umask. Where the folder takes no new file but the existing file may be
// written (the user's file in a folder of someone else), or the file may be written but not
// renamed over (another user's file in a sticky folder), the file is rewritten in place instead:
// its old bytes are kept first and put back when a write fails, so that it is never left part
// old and part new. A file that cannot be read to keep them, or one of more than 64 MiB that
// would be cut shorter, is not rewritten in place. A path that exists and is not a regular file
// (a folder, a pipe such as /dev/stdout in a pipeline, a device) is refused.
ReplaceResult ReplaceFile(const std::string& path, const uint8_t* bytes, std::size_t size,
                          std::string* error, FlushToDisk flush = FlushToDisk::Yes);

// ReplaceFile in two steps, for several files that are to be replaced together: Prepare checks
// the target and writes the new file under its temporary name, Commit renames it into place (or,
// in the fallback, writes the target in place: the bytes must stay valid until Commit). A
// prepared file that is never committed is removed when the object goes.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  ReplaceResult Prepare(const std::string& path, const uint8_t* bytes, std::size_t size,
                        std::string* error, FlushToDisk flush = FlushToDisk::Yes);
  // Prepare for the file `name` inside an opened folder, where a link of that name is replaced
  // itself and never followed. The new file gets at most `mostBits`: those of the file it
  // replaces, or 0666 less the umask for a new one, each limited to `mostBits`.
  ReplaceResult PrepareIn(int folderFd, const std::string& name, const uint8_t* bytes, std::size_t size,
                          std::string* error, FlushToDisk flush = FlushToDisk::Yes, mode_t mostBits = 0777);
  ReplaceResult Commit(std::string* error);

 private:
  FileHandle folder_;      // the target's folder; names below are inside it
  std::string name_;       // the target's name
  std::string temporary_;  // empty when nothing waits to be renamed
  const uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool inPlace_ = false;
  FlushToDisk flush_ = FlushToDisk::Yes;
};
