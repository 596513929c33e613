#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads up to `size` bytes from the start of the file into `bytes`, which becomes `size` bytes
// long with zeros where the file ends. False when the file cannot be opened or a read fails
// (a folder opens but cannot be read).
bool ReadFilePrefix(const std::string& path, std::size_t size, std::vector<uint8_t>* bytes);

enum class ReplaceResult { Written, CannotCreate, CannotWrite };

// Writes `bytes` as the file `path`, replacing any file of that name only once every byte is
// written and closed: the bytes go to a new temporary file beside it, which is renamed over
// `path`. On failure the temporary file is removed and an earlier file at `path` stays as it was.
ReplaceResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
