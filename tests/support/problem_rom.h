#pragma once
// The demo ROM with a few things for mirk check and View > Problems to find: two sprites in one
// cell in levels 3 and 7, test level number 7, and a byte after the levels' end.

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "demo/demo_rom.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"

inline std::vector<uint8_t> MakeProblemRom(RomOffsets* offsetsOut = nullptr) {
  std::vector<uint8_t> rom = MakeDemoRom();
  const OffsetPreset* preset = PresetFitting(rom.data(), rom.size(), static_cast<int64_t>(rom.size()));
  if (preset == nullptr) throw std::runtime_error("the demo ROM fits no layout");
  const RomOffsets offsets = preset->offsets;
  auto levels = std::make_unique<LevelSet>();
  MakeDemoLevels(levels.get());
  LevelRecord& three = levels->Level(2);  // a group sprite on another one
  if (three.groupCount < 2) throw std::runtime_error("level 3 has one group sprite");
  three.groupX[1] = three.groupX[0];
  three.groupY[1] = three.groupY[0];
  LevelRecord& seven = levels->Level(6);  // a group sprite on the single sprite
  seven.groupX[0] = seven.singleX;
  seven.groupY[0] = seven.singleY;
  const int32_t length = offsets.LevStop - offsets.LevStrt;
  std::memset(&rom[static_cast<std::size_t>(offsets.LevStrt)], 0, static_cast<std::size_t>(length));
  levels->Encode(&rom[static_cast<std::size_t>(offsets.LevStrt)], length);
  rom[static_cast<std::size_t>(offsets.LevStop - 1)] = 0x5A;
  rom[static_cast<std::size_t>(offsets.TstLvlNum)] = 7;
  if (offsetsOut != nullptr) *offsetsOut = offsets;
  return rom;
}
