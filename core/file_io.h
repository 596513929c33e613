#pragma once

// Whole-file reading with a size bound, and safe replacement of files: shared by mirk and the
// editor.
// Errors come back as short lowercase texts ("cannot open (No such file or directory)") that the
// caller prefixes with the file name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ReadResult { Ok, Failed, TooLarge };

// Reads the whole file into bytes. A file of more than maxBytes is not read in full and gives
// TooLarge; error then says "larger than N bytes".
ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* bytes,
                         std::string* error);

// Writes the bytes beside path under a temporary name and renames that over path once every byte
// is written and the file is closed, so path holds either its old contents or all the new ones.
// Refuses a path that exists and is not a regular file.
bool WriteFileReplacing(const std::string& path, const uint8_t* bytes, std::size_t size,
                        std::string* error = nullptr);
