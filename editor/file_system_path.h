#pragma once

#include <string>

#include <wx/string.h>

// The path of a file name as the file system wants it.
inline std::string FileSystemPath(const wxString& path) {
  const wxCharBuffer name = path.fn_str();
  return name.data() ? std::string(name.data()) : std::string();
}

// A path as the file system spells it, as the user sees it: the inverse of FileSystemPath.
inline wxString PathFromFileSystem(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }
