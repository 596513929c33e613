// Any bytes as the editor's configuration files: reading MirkToller.cfg and LevelsOffsets.cfg
// must neither crash nor assert, give flags and offsets of 32 bits, read the same twice, and
// never write the file. The ROM looked up is "corpus.nes".
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>

#include "editor/config_file.h"
#include "editor/offsets_store.h"
#include "editor/preferences.h"
#include "tests/support/rom_image.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> Contents(int fd) {
  std::vector<uint8_t> bytes(1 << 17);
  const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static wxInitializer toolkit;
  Check(toolkit.IsOk());
  wxLog::EnableLogging(false);  // the reader's complaints about bad lines are expected here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  static const int fd = memfd_create("cfg", 0);
  Check(fd >= 0);
  Check(ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
  const wxString path = "/proc/self/fd/" + std::to_string(fd);
  Check(ConfigFileUsable(path));

  Preferences first, second;
  first.Load(path);
  second.Load(path);
  Check(first.saveTestLevelNumber == second.saveTestLevelNumber &&
        first.offsetDlgAtStart == second.offsetDlgAtStart && first.emulatorPath == second.emulatorPath &&
        first.recentFiles == second.recentFiles);
  Check(first.recentFiles.size() <= Preferences::kMaxRecentFiles);
  Check(first.dirty == 0);
  first.Save(path);  // not dirty: nothing is written

  RomOffsets offsets{}, again{};
  const OffsetsStore store(path);
  const bool found = store.Load("corpus.nes", &offsets);
  Check(store.Load("corpus.nes", &again) == found && SameOffsets(offsets, again));

  const std::vector<uint8_t> after = Contents(fd);
  Check(after.size() == size && std::equal(after.begin(), after.end(), data));
  return 0;
}
