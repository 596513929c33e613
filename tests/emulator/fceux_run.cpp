/*
 * Starts fceux on a ROM inside a virtual X display and turns the text file its Lua script leaves
 * behind into an EmulatorRun. RunInEmulator passes the steps and the output path through
 * environment variables, waits for the process and then calls ReadOutput, which decodes the hex
 * fields with BytesFromHex. ExpectedNametables runs no emulator: it computes from a level the
 * bytes a dump can be compared with.
 */
#include "fceux_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/tile_pixels.h"
#include "tests/support/run_program.h"

namespace {

constexpr int kNametableBytes = 1024;
constexpr int kAttributeStart = 960;

constexpr const char* kEmulator = "/usr/games/fceux";
constexpr const char* kScript = MIRK_SOURCE_DIR "/tests/emulator/show_level.lua";
constexpr int kTimeoutSeconds = 90;

// Each line is a key and its values. A nametables, oam or palette line fills the dump opened last,
// so it must come after its dump line; before the first one it is ignored, as are unknown keys.
void ReadOutput(const std::string& path, EmulatorRun* run) {
  std::ifstream in(path);
  if (!in) {
    run->error = "the script wrote nothing";
    return;
  }
  bool done = false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "drawn") {
      fields >> run->drawnFrame;
    } else if (key == "dump") {
      ProgramDump dump;
      fields >> dump.level >> dump.scrollX >> dump.scrollY;
      run->dumps.push_back(dump);
    } else if (!run->dumps.empty() && (key == "nametables" || key == "oam" || key == "palette")) {
      std::string hex;
      fields >> hex;
      ProgramDump& dump = run->dumps.back();
      (key == "nametables" ? dump.nametables : key == "oam" ? dump.oam : dump.palette) = BytesFromHex(hex);
    } else if (key == "error") {
      run->error = line;
    } else if (key == "done") {
      done = true;
    }
  }
  // An error the script reported itself takes precedence over the missing done line.
  if (run->error.empty() && !done) run->error = "the script did not finish";
}

}  // namespace

EmulatorRun RunInEmulator(const std::string& romPath, const std::string& steps,
                          const std::string& workFolder, const std::string& screenshotFolder) {
  namespace fs = std::filesystem;
  const std::string home = workFolder + "/home";
  const std::string output = workFolder + "/emulator.txt";
  const std::string pidFile = workFolder + "/fceux.pid";
  fs::create_directories(home);
  // A file left by an earlier run in this folder would otherwise be read as this run's result when
  // the script writes nothing.
  fs::remove(output);
  fs::remove(pidFile);

  RunOptions options;
  options.environment = {"HOME=" + home, "MIRK_EMU_OUT=" + output, "MIRK_EMU_STEPS=" + steps,
                         "MIRK_EMU_SHOTS=" + screenshotFolder, "SDL_AUDIODRIVER=dummy"};
  options.timeoutSeconds = kTimeoutSeconds;
  options.killPidFile = pidFile;
  // The shell writes its own id and becomes fceux, so a hung emulator is ended by its id.
  const ProgramRun result = RunProgram(
      "/usr/bin/xvfb-run",
      {"-a", "sh", "-c", "echo $$ >\"$0\"; exec \"$1\" --loadlua \"$2\" \"$3\"", pidFile, kEmulator,
       kScript, romPath},
      options);

  EmulatorRun run;
  run.log = result.out + result.err;
  ReadOutput(output, &run);
  // Set after ReadOutput so that a timeout replaces its message.
  if (result.timedOut) run.error = "fceux did not end within " + std::to_string(kTimeoutSeconds) + " s";
  return run;
}

std::vector<uint8_t> ExpectedNametables(const LevelRecord& level) {
  std::vector<uint8_t> nametables(2 * kNametableBytes, 0);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int kind = level.cells[y][x];
      uint8_t* table = &nametables[x < 16 ? 0 : kNametableBytes];
      const int column = 2 * (x % 16);
      const int row = 2 * y + kTopTileRows;
      // Tiles go down the left column, then down the right: kind 3 gives 0x6C over 0x6D, then 0x6E
      // over 0x6F.
      table[32 * row + column] = static_cast<uint8_t>(kFirstTile + 4 * kind);
      table[32 * (row + 1) + column] = static_cast<uint8_t>(kFirstTile + 4 * kind + 1);
      table[32 * row + column + 1] = static_cast<uint8_t>(kFirstTile + 4 * kind + 2);
      table[32 * (row + 1) + column + 1] = static_cast<uint8_t>(kFirstTile + 4 * kind + 3);
      // A cell is one 16 x 16 quadrant of an attribute byte.
      const int qx = x % 16;
      const int qy = y + kTopTileRows / 2;
      const int shift = 2 * (2 * (qy % 2) + qx % 2);
      // Four cells share a byte, hence the OR into zeroed bytes. Cell x 17, y 2 has qx 1 and qy 3:
      // shift 6, byte 968 of the second table.
      table[kAttributeStart + 8 * (qy / 2) + qx / 2] |= static_cast<uint8_t>(kBlockPalette[kind] << shift);
    }
  }
  return nametables;
}

std::vector<uint8_t> BytesFromHex(const std::string& text) {
  std::vector<uint8_t> bytes;
  // An odd last digit is dropped.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

