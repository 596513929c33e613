/*
 * Builds a stamp from a file's metadata and one running hash over the bytes of the given ranges.
 * The fields are filled only after the last read has succeeded, so a failure on the way returns a
 * stamp that holds nothing but its kind. Two stamps can be compared only when both were made with
 * the same ranges in the same order.
 */
#include "core/file_stamp.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/file_io.h"

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

}  // namespace

FileStamp StampFile(const std::string& path, const std::vector<ByteRange>& ranges, uint64_t* bytesRead) {
  if (bytesRead != nullptr) *bytesRead = 0;
  FileStamp stamp;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return stamp;  // Missing
  stamp.kind = FileStamp::Kind::Other;
  FileHandle file;
  std::string error;
  if (!OpenForReading(path, &file, &error)) return stamp;  // not a regular file, or unreadable
  // Taken from the open file: the one whose bytes are read.
  if (fstat(file.fd(), &status) != 0) return stamp;
  // One hash runs on through the ranges, so their order counts.
  uint64_t hash = kFnvOffset;
  uint64_t read = 0;
  uint8_t chunk[65536];
  for (const ByteRange& range : ranges) {
    if (range.offset < 0 || range.size <= 0) continue;
    int64_t at = range.offset;
    int64_t left = range.size;
    while (left > 0) {
      // A range of 100000 bytes is read as 65536, then 34464.
      const std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(left, sizeof chunk));
      std::size_t got = 0;
      if (!ReadAt(file.fd(), at, chunk, wanted, &got, &error)) return stamp;
      for (std::size_t i = 0; i < got; ++i) hash = (hash ^ chunk[i]) * kFnvPrime;
      read += got;
      // Ends this range only; a later one may still lie within the file.
      if (got < wanted) break;  // the file ends here
      at += static_cast<int64_t>(got);
      left -= static_cast<int64_t>(got);
    }
  }
  if (bytesRead != nullptr) *bytesRead = read;
  stamp.kind = FileStamp::Kind::Regular;
  stamp.device = static_cast<uint64_t>(status.st_dev);
  stamp.inode = static_cast<uint64_t>(status.st_ino);
  stamp.size = static_cast<uint64_t>(status.st_size);
  stamp.modifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
  stamp.hash = hash;
  return stamp;
}
