// Starts the toolkit's base library (no display) for the tests of the configuration files.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "config_support.h"

namespace {

wxString g_root;

}  // namespace

wxString ScratchFolder::Current() { return g_root + "/test"; }

void ScratchFolder::Renew() {
  wxFileName::Rmdir(Current(), wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(Current(), 0700, wxPATH_MKDIR_FULL);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 1;
  std::string pattern = std::string(wxFileName::GetTempDir().utf8_str()) + "/mirk-config-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  g_root = wxString::FromUTF8(pattern.c_str());
  const int result = RUN_ALL_TESTS();
  wxFileName::Rmdir(g_root, wxPATH_RMDIR_RECURSIVE);
  return result;
}
