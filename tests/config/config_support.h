#pragma once
// Tests of the configuration files without a display: the toolkit's base library only.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

// A folder of its own for every test, emptied before it.
class ScratchFolder {
 public:
  static wxString Current();
  static void Renew();
};

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { ScratchFolder::Renew(); }
};

inline std::string ReadText(const wxString& path) {
  std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const wxString& path, const std::string& text) {
  std::ofstream(std::string(path.utf8_str()), std::ios::binary) << text;
}
