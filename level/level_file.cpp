#include "level/level_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

std::string LevelFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "Level %i.mirk", index + 1);
  return name;
}

void ExportLevelRecord(const LevelRecord& record, uint8_t out[kLevelFileSize]) {
  std::memcpy(out + kLevelFileCells, record.cells, sizeof record.cells);
  const int count = std::min<int>(record.groupCount, kMaxGroupSprites);
  for (int i = 0; i < kMaxGroupSprites; ++i) {
    uint8_t* pair = out + kLevelFilePairs + 2 * i;
    pair[0] = i < count ? record.groupX[i] : kLevelFileFreePair;
    pair[1] = i < count ? record.groupY[i] : kLevelFileFreePair;
  }
  out[kLevelFileSingle] = record.singleX;
  out[kLevelFileSingle + 1] = record.singleY;
}

void ImportLevelRecord(const uint8_t* bytes, std::size_t size, LevelRecord* record) {
  uint8_t file[kLevelFileSize] = {};
  if (size > 0) std::memcpy(file, bytes, std::min(size, kLevelFileSize));

  uint8_t* cells = &record->cells[0][0];
  for (std::size_t i = 0; i < sizeof record->cells; ++i) {
    cells[i] = static_cast<uint8_t>(file[kLevelFileCells + i] & 7);
  }

  int count = 0;
  while (count < kMaxGroupSprites) {
    const uint8_t x = file[kLevelFilePairs + 2 * count];
    const uint8_t y = file[kLevelFilePairs + 2 * count + 1];
    if (x >= kColumns || y >= kRows) break;
    record->groupX[count] = x;
    record->groupY[count] = y;
    ++count;
  }

  record->singleX = std::min<uint8_t>(file[kLevelFileSingle], kColumns - 1);
  record->singleY = std::min<uint8_t>(file[kLevelFileSingle + 1], kRows - 1);

  if (count == 0) {
    count = 1;
    record->groupX[0] = 0;
    record->groupY[0] = 0;
  }
  // Only a lone group sprite is moved off the single sprite: with several, the editing rules can
  // still remove the coinciding one, which a lone one cannot be.
  if (count == 1 && record->groupX[0] == record->singleX && record->groupY[0] == record->singleY) {
    record->groupX[0] = record->groupX[0] != 0 ? static_cast<uint8_t>(record->groupX[0] - 1) : 1;
  }
  record->groupCount = static_cast<uint8_t>(count);
}

namespace {

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The mode a new file gets: an existing file's own, else what the umask allows.
mode_t ModeFor(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const uint8_t* bytes, std::size_t size) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";

  const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, ModeFor(path)) == 0 && WriteAll(fd, bytes, size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
