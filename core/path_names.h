#pragma once

// The parts of a path as text, for every program: the folder a file lies in, a name inside a
// folder, and a file's own name. Nothing is looked up on the disk.

#include <string>

// The folder part of a path, without a trailing '/': "" for a bare name (the working folder),
// "/" for a file in the root.
std::string FolderOf(const std::string& path);

// `name` inside `folder` ("" is the working folder), with one '/' between them.
std::string PathIn(const std::string& folder, const std::string& name);

// The last part of a path, after its last '/'.
std::string FileNameOf(const std::string& path);
