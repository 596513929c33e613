#include "level/record_as_saved.h"

#include <memory>

LevelRecord RecordAsSaved(const LevelRecord& record) {
  const auto scratch = std::make_unique<LevelSet>();
  scratch->Level(0) = record;
  scratch->LevelBits(0);  // the save's count
  scratch->LevelBits(0);  // and its encoding, which can choose differently after the count
  return scratch->Level(0);
}
