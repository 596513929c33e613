#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level_set.h"

// Runs the demo program in fceux under Xvfb, driven by show_level.lua, and reads back what it
// drew.

// How the program lays the level out (demo/program.s).
constexpr int kFirstTile = 0x60;  // block k is tiles 0x60 + 4k to 0x63 + 4k of pattern table 1
constexpr int kTopTileRows = 2;   // tile rows above the level

// The bytes of a text of hexadecimal digit pairs.
std::vector<uint8_t> BytesFromHex(const std::string& text);

// Both nametables with their attributes ($2000-$27FF) as the program draws `level`.
std::vector<uint8_t> ExpectedNametables(const LevelRecord& level);

// What the program showed at one moment: the level, the view's scroll and the PPU's contents.
struct ProgramDump {
  int level = -1;  // index 0 to 49
  int scrollX = 0;
  int scrollY = 0;
  std::vector<uint8_t> nametables;  // $2000-$27FF: both nametables with their attributes
  std::vector<uint8_t> oam;         // the 64 sprites of the program's sprite buffer
  std::vector<uint8_t> palette;     // $3F00-$3F1F
};

struct EmulatorRun {
  std::string error;     // empty when the script ran every step
  int drawnFrame = -1;   // frames from power-on until the first level was shown
  std::vector<ProgramDump> dumps;
  std::string log;       // what fceux printed
};

// Steps as show_level.lua takes them ("dump right dump next dump shot=NAME.png"); screenshots
// land in screenshotFolder. workFolder is a folder of the caller's own: fceux gets its home
// (configuration) there.
EmulatorRun RunInEmulator(const std::string& romPath, const std::string& steps,
                          const std::string& workFolder, const std::string& screenshotFolder = "");
