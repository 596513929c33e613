#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <random>

bool ReadFilePrefix(const std::string& path, std::size_t size, std::vector<uint8_t>* bytes) {
  bytes->assign(size, 0);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // A short file is not an error: what it lacks stays zero.
  std::fread(bytes->data(), 1, size, file);
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  return !readFailed;
}

namespace {

// Creates a file that did not exist before, in the folder of `path`, with a short random name
// (a name built on `path` could be too long where `path` itself is not), so that a leftover from
// an interrupted run or another run at the same time is never reused.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string* temporaryPath) {
  constexpr int kAttempts = 16;
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);  // "" or ending in '/'
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".Brimmer.tmp%08x", static_cast<unsigned>(random()));
    *temporaryPath = folder + name;
    // "x": fail rather than open a file that already exists.
    std::FILE* file = std::fopen(temporaryPath->c_str(), "wbx");
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporaryPath;
  std::FILE* file = CreateTemporaryBeside(path, &temporaryPath);
  if (file == nullptr) return ReplaceResult::CannotCreate;

  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    std::remove(temporaryPath.c_str());
    return ReplaceResult::CannotWrite;
  }
  if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
    std::remove(temporaryPath.c_str());
    return ReplaceResult::CannotCreate;
  }
  return ReplaceResult::Written;
}
