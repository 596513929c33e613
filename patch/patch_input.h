#pragma once

// Reading the files a patch is made from or applied to, and patches themselves, as mirk and the
// editor both do: the whole file, at most a bound's bytes.

#include <cstddef>
#include <string>

#include "patch/patch.h"

// Reads the whole file at `path` into *bytes. False when it cannot be read or holds more than
// maxBytes (kMaxPatchedFileSize for a ROM, kMaxPatchFileSize for a patch); *error then says why,
// for the caller to put after the file's name.
bool ReadPatchInput(const std::string& path, std::size_t maxBytes, PatchBytes* bytes, std::string* error);
