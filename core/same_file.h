#pragma once

// Outputs that are inputs: a command that reads one file and writes another must not write over
// the one it read, under whatever name the user gave it.

#include <string>
#include <vector>

// Whether the two paths lead to the same existing file: the same device and inode, whichever
// names, symbolic links or hard links lead there. A path that leads to no file is no input.
bool IsSameFile(const std::string& a, const std::string& b);

// False when `output` is one of `inputs`, with `error` naming the input:
// "cannot write (it is the same file as the input "demo.nes")".
bool CheckOutputIsNoInput(const std::string& output, const std::vector<std::string>& inputs,
                          std::string* error);
