#pragma once
// Tests of the configuration files without a display: the toolkit's base library only.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "tests/support/files.h"

// Every test gets a folder of its own, removed after it.
class ConfigTest : public ::testing::Test {
 public:
  static wxString Folder() { return wxString::FromUTF8(current_->path().c_str()); }

 protected:
  void SetUp() override { current_ = &scratch_; }
  void TearDown() override { current_ = nullptr; }

 private:
  ScratchFolder scratch_;
  static inline const ScratchFolder* current_ = nullptr;
};

inline std::string ReadText(const wxString& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(std::string(path.utf8_str()));
  return std::string(bytes.begin(), bytes.end());
}

inline void WriteText(const wxString& path, const std::string& text) {
  WriteFileText(std::string(path.utf8_str()), text);
}
