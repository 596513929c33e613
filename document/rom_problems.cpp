/*
 * Gathers findings from three sources: the file's stored bytes, the single levels and the bit
 * budget. ReadStored checks the file once, while Findings compares the levels with the copies it
 * last checked and repeats just the checks whose input changed.
 */
#include "document/rom_problems.h"

#include <cstring>

#include "rom/rom_bytes.h"

RomProblems::RomProblems() : checked(std::make_unique<LevelSet>()), scratch(std::make_unique<LevelSet>()) {}

void RomProblems::ReadStored(const std::string& path, const RomOffsets& romOffsets) {
  RomBytes bytes;
  std::string error;
  open = true;
  offsets = romOffsets;
  // A failed read leaves no stored findings, but the levels are still checked.
  stored = ReadRomBytes(path, offsets, &bytes, &error) ? CheckStoredBytes(bytes, offsets) : std::vector<Problem>{};
  valid.fill(false);  // the budget's offsets may have changed with the file
  combinedValid = false;
}

void RomProblems::Clear() {
  open = false;
  stored.clear();
  combined.clear();
  valid.fill(false);
  combinedValid = true;
}

const std::vector<Problem>& RomProblems::Findings(const LevelSet& levels) {
  if (!open) return combined;
  for (int level = 0; level < kLevelCount; ++level) {
    const std::size_t i = static_cast<std::size_t>(level);
    // Comparing bytes spares the callers from reporting which levels they edited.
    if (valid[i] && std::memcmp(&checked->Level(level), &levels.Level(level), kLevelRecordSize) == 0) continue;
    checked->Level(level) = levels.Level(level);
    perLevel[i] = CheckLevel(levels.Level(level), level, scratch.get(), &bits[level]);
    valid[i] = true;
    combinedValid = false;
  }
  if (!combinedValid) {
    // The budget depends on the bits of all levels, so one changed level is enough to check it
    // again.
    const std::vector<Problem> budget = CheckBudget(bits, offsets);
    std::vector<const std::vector<Problem>*> parts = {&stored, &budget};
    for (const std::vector<Problem>& part : perLevel) parts.push_back(&part);
    combined = CombineProblems(parts, bits);
    combinedValid = true;
  }
  return combined;
}
