#include "cli/level_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/file_io.h"
#include "level/level_file.h"
#include "level/level_set.h"

bool LevelFolder::Check(std::string* error) const {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = "not a folder";
    return false;
  }
  return true;
}

std::string LevelFolder::FilePath(int index) const {
  if (path.empty() || path.back() == '/') return path + LevelFileName(index);
  return path + "/" + LevelFileName(index);
}

bool LevelFolder::ReadAll(std::vector<std::vector<uint8_t>>* files, std::string* failedFile,
                          std::string* error) const {
  files->assign(kLevelCount, std::vector<uint8_t>());
  for (int i = 0; i < kLevelCount; ++i) {
    if (!ReadLevelFile(FilePath(i), &(*files)[static_cast<std::size_t>(i)], error)) {
      *failedFile = FilePath(i);
      return false;
    }
  }
  return true;
}

bool LevelFolder::WriteAll(const std::vector<std::vector<uint8_t>>& files,
                           std::string* failedFile, std::string* error) const {
  // Hidden temporary names beside the final ones, unique to this process.
  const std::string suffix = ".part-" + std::to_string(::getpid());
  std::vector<std::string> written;
  auto removeWritten = [&written] {
    for (const std::string& file : written) ::unlink(file.c_str());
  };
  for (int i = 0; i < kLevelCount; ++i) {
    const std::string temporary = path + "/." + LevelFileName(i) + suffix;
    const std::vector<uint8_t>& bytes = files[static_cast<std::size_t>(i)];
    if (!WriteFileReplacing(temporary, bytes.data(), bytes.size(), error)) {
      removeWritten();
      *failedFile = FilePath(i);
      return false;
    }
    written.push_back(temporary);
  }
  for (int i = 0; i < kLevelCount; ++i) {
    if (::rename(written[static_cast<std::size_t>(i)].c_str(), FilePath(i).c_str()) != 0) {
      *error = std::string("cannot write (") + std::strerror(errno) + ")";
      removeWritten();
      *failedFile = FilePath(i);
      return false;
    }
  }
  return true;
}
