#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/level_set.h"
#include "problems/rom_check.h"

// The findings of the open ROM (problems/), kept current as the levels change: what the stored
// bytes show is read when the file is loaded or written, and a level is checked again only when
// its record differs from the one last checked. Looking changes nothing.
class RomProblems {
 public:
  RomProblems();

  // The file's bytes as they now lie on disk; a file that cannot be read shows no stored findings.
  void ReadStored(const std::string& path, const RomOffsets& offsets);
  void Clear();

  // Every finding for `levels`, in CheckRom's order.
  const std::vector<Problem>& Findings(const LevelSet& levels);

 private:
  bool open = false;
  RomOffsets offsets{};
  std::vector<Problem> stored;
  std::unique_ptr<LevelSet> checked;  // the records as last checked
  std::unique_ptr<LevelSet> scratch;  // where they are counted
  std::array<bool, kLevelCount> valid{};
  std::array<std::vector<Problem>, kLevelCount> perLevel;
  int32_t bits[kLevelCount] = {};
  std::vector<Problem> combined;
  bool combinedValid = false;
};
