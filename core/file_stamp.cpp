#include "core/file_stamp.h"

#include <sys/stat.h>

#include "core/file_io.h"

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

}  // namespace

FileStamp StampFile(const std::string& path) {
  FileStamp stamp;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return stamp;  // Missing
  stamp.kind = FileStamp::Kind::Other;
  FileHandle file;
  std::string error;
  if (!OpenForReading(path, &file, &error)) return stamp;  // not a regular file, or unreadable
  uint64_t hash = kFnvOffset;
  uint64_t size = 0;
  uint8_t chunk[65536];
  for (;;) {
    std::size_t got = 0;
    if (!ReadAt(file.fd(), static_cast<int64_t>(size), chunk, sizeof chunk, &got, &error)) return stamp;
    for (std::size_t i = 0; i < got; ++i) hash = (hash ^ chunk[i]) * kFnvPrime;
    size += got;
    if (got < sizeof chunk) break;
  }
  stamp.kind = FileStamp::Kind::Regular;
  stamp.size = size;
  stamp.hash = hash;
  return stamp;
}
