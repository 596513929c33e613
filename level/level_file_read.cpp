/*
 * Reads a level file through ReadFilePrefix, giving it a local string when error is null.
 */
#include "level/level_file.h"

#include "core/file_io.h"

bool ReadLevelFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::string ignored;
  return ReadFilePrefix(path, kLevelFileSize, bytes, error != nullptr ? error : &ignored);
}
