/*
 * Splits paths at their last '/' and joins them again.
 */
#include "core/path_names.h"

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // For "/demo.nes" the slash is at 0 and the cut would give "", which stands for the working
  // folder, not the root.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
