// Tiled's own programs on the maps mirk writes: tmxrasterizer draws every exported map (and the
// world of all of them) as mirk render draws the level, and tiled --export-map saves our maps
// again in its own TMX, in every layer format, which mirk imports back to the same levels.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/demo_rom.h"
#include "level/level_grid.h"
#include "render/level_picture.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/tiled_data.h"
#include "tiled/tiled_export.h"

namespace {

using Bytes = std::vector<unsigned char>;

// These tests check mirk's maps against Tiled's own programs, in both directions. The fixture
// writes a demo ROM, gives Tiled a private home folder and exports all levels, so each test starts
// with a full maps folder. Drawings are compared pixel by pixel with mirk's own rendering. Maps
// saved again by Tiled are imported into a second ROM whose levels were cleared first, and the
// decoded levels are compared with the demo's.
const std::size_t kLevStrt = static_cast<std::size_t>(kOriginalOffsets.LevStrt);
const int32_t kRegionLength = kOriginalOffsets.LevStop - kOriginalOffsets.LevStrt;

class TiledTools : public ::testing::Test {
 protected:
  void SetUp() override {
    romPath = scratch.Path("demo.nes");
    WriteFileBytes(romPath, MakeDemoRom());
    maps = MakeFolder("maps", 0777);
    // Tiled keeps its settings in the user's folders: these, the test's own.
    const std::string home = MakeFolder("home", 0700);
    // The offscreen platform lets the Qt programs run without a display. XDG_RUNTIME_DIR must be a
    // folder that only its owner can enter, which is why home is made with mode 0700.
    tiledRun.environment = {"QT_QPA_PLATFORM=offscreen", "HOME=" + home, "XDG_CONFIG_HOME=" + home,
                            "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_RUNTIME_DIR=" + home};
    // A program that hangs is reported through timedOut instead of blocking the whole run.
    tiledRun.timeoutSeconds = 60;
    const ProgramRun run = RunMirk({"export", romPath, "--tmx", maps});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }

  // Throws instead of using ASSERT_, which cannot be used in a function that returns a value;
  // GoogleTest reports the exception as a failure of the test.
  std::string MakeFolder(const std::string& name, mode_t mode) const {
    const std::string path = scratch.Path(name);
    if (::mkdir(path.c_str(), mode) != 0) throw std::runtime_error("mkdir " + path);
    return path;
  }

  void RunTiledProgram(const std::string& program, const std::vector<std::string>& args) const {
    const ProgramRun run = RunProgram(program, args, tiledRun);
    // The time limit is checked first, so that a hang is reported as one and not as a bad exit
    // status.
    ASSERT_FALSE(run.timedOut) << program;
    ASSERT_EQ(run.exitStatus, 0) << program << ": " << run.err;
  }

  std::unique_ptr<LevelSet> LevelsOf(const std::string& path) const {
    const Bytes image = ReadFileBytes(path);
    auto levels = std::make_unique<LevelSet>();
    levels->Decode(&image[kLevStrt], kRegionLength);
    return levels;
  }

  // A copy of the demo ROM whose levels all differ from the demo's, to import into.
  std::string OtherRom() const {
    const std::string path = scratch.Path("other.nes");
    WriteFileBytes(path, MakeDemoRom());
    // The command line counts levels from 1, so the loop runs from 1 to kLevelCount inclusive.
    for (int i = 1; i <= kLevelCount; ++i) {
      const ProgramRun run = RunMirk({"level", "clear", path, std::to_string(i), "--no-backup"});
      if (run.exitStatus != 0) throw std::runtime_error(run.err);
    }
    return path;
  }

  ScratchFolder scratch;
  std::string romPath, maps;
  RunOptions tiledRun;
};

TEST_F(TiledTools, TmxrasterizerDrawsEveryMapAsMirkRenderDrawsTheLevel) {
  // The lambda runs at once, which lets the picture be const although a program must draw it
  // first.
  const Picture world = [&] {
    RunTiledProgram("tmxrasterizer", {maps + "/levels.world", scratch.Path("world.png")});
    return ReadPng(scratch.Path("world.png"));
  }();
  // Five levels across leave four gaps of one cell, and ten down leave nine, which makes room for
  // 50 levels.
  ASSERT_EQ(world.width, 5 * kMapWidth + 4 * kBlockSize);
  ASSERT_EQ(world.height, 10 * kMapHeight + 9 * kBlockSize);
  for (int i = 0; i < kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // Both files are written anew on each pass, so they hold only the current level.
    const std::string drawn = scratch.Path("tiled.png"), rendered = scratch.Path("mirk.png");
    RunTiledProgram("tmxrasterizer", {maps + "/" + TmxFileName(i), drawn});
    const ProgramRun run = RunMirk({"render", romPath, "--level", std::to_string(i + 1), "--out", rendered});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const Picture tiled = ReadPng(drawn), mirk = ReadPng(rendered);
    ASSERT_EQ(tiled.width, kMapWidth);
    ASSERT_EQ(tiled.height, kMapHeight);
    EXPECT_TRUE(tiled.opaque);
    // Comparing inside ASSERT_TRUE keeps GoogleTest from printing two whole pixel arrays when they
    // differ.
    ASSERT_TRUE(tiled.pixels == mirk.pixels) << "tmxrasterizer's picture differs from mirk render's";

    // In the world, the level is the i-th of five to a row, a cell apart.
    const std::size_t left = static_cast<std::size_t>((i % 5) * (kMapWidth + kBlockSize));
    const std::size_t top = static_cast<std::size_t>((i / 5) * (kMapHeight + kBlockSize));
    for (std::size_t y = 0; y < kMapHeight; ++y) {
      const auto row = mirk.pixels.begin() + static_cast<std::ptrdiff_t>(3 * y * kMapWidth);
      // Pixels take three bytes each, so a position in pixels is multiplied by 3. The world's rows
      // are world.width long, and `left` moves to the level's column within them.
      const auto worldRow = world.pixels.begin() + static_cast<std::ptrdiff_t>(3 * ((top + y) * world.width + left));
      ASSERT_TRUE(std::equal(row, row + 3 * kMapWidth, worldRow)) << "row " << y << " in the world";
    }
  }
}

TEST_F(TiledTools, MapsTiledSavedAgainImportBackToTheSameLevels) {
  // Saved by Tiled into another folder: the tileset is then named by a path relative to it.
  const std::string again = MakeFolder("again", 0777);
  for (int i = 0; i < kLevelCount; ++i) {
    RunTiledProgram("tiled", {"--export-map", maps + "/" + TmxFileName(i), again + "/" + TmxFileName(i)});
  }
  const Bytes saved = ReadFileBytes(again + "/Level 1.tmx");
  // This makes sure that the import below really has to follow a path out of the map's own folder.
  EXPECT_NE(std::string(saved.begin(), saved.end()).find("source=\"../maps/cells.tsx\""), std::string::npos);

  // Every level starts out cleared, so a level the import skipped would show up as a difference.
  const std::string other = OtherRom();
  const ProgramRun run = RunMirk({"import", other, "--all", "--tmx", again, "--no-backup"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto demo = LevelsOf(romPath), imported = LevelsOf(other);
  for (int i = 0; i < kLevelCount; ++i) {
    EXPECT_EQ(ShownGrid(*imported, i), ShownGrid(*demo, i)) << "level " << i + 1;
  }
}

TEST_F(TiledTools, TiledKeepsEveryBase64FormAndEachImportsBack) {
  const auto demo = LevelsOf(romPath);
  const LevelGrid grid = ShownGrid(*demo, 4);
  std::vector<uint32_t> gids;
  // In TMX a gid of 0 means an empty cell, so kind 0 is stored as 1, kind 1 as 2 and so on.
  for (const auto& row : grid)
    for (uint8_t kind : row) gids.push_back(kind + 1u);
  const Bytes ours = ReadFileBytes(maps + "/Level 5.tmx");
  const std::string map(ours.begin(), ours.end());
  // Cuts out the whole data element: the 7 is the length of "</data>", and subtracting the start
  // turns the end position into a length.
  const std::string csv = map.substr(map.find("<data"), map.find("</data>") + 7 - map.find("<data"));
  const std::string other = OtherRom();
  for (const std::string compression : {"", "zlib", "gzip"}) {
    SCOPED_TRACE("compression \"" + compression + "\"");
    // The rewritten map goes into the maps folder because it still names cells.tsx as a file
    // beside it.
    const std::string written = maps + "/base64 " + compression + ".tmx", saved = scratch.Path("saved.tmx");
    WriteFileText(written, ReplacedOnce(map, csv, Base64DataOfGids(compression, gids)));
    RunTiledProgram("tiled", {"--export-map", written, saved});
    const Bytes text = ReadFileBytes(saved);
    // Without compression the expected text includes the closing bracket, so a compression
    // attribute after the encoding would fail the search.
    const std::string attributes = compression.empty() ? "encoding=\"base64\">" : "encoding=\"base64\" compression=\"" + compression + "\"";
    EXPECT_NE(std::string(text.begin(), text.end()).find(attributes), std::string::npos) << "Tiled's own form";

    // Level 5 is cleared on each pass; otherwise the grid imported by the previous pass would
    // still be there and hide an import that did nothing.
    ASSERT_EQ(RunMirk({"level", "clear", other, "5", "--no-backup"}).exitStatus, 0);
    const ProgramRun run = RunMirk({"import", other, "--level", "5", "--tmx", saved, "--no-backup"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(ShownGrid(*LevelsOf(other), 4), grid);
  }
}

TEST_F(TiledTools, TiledsJsonFormIsRefusedAndWritesNothing) {
  const std::string json = scratch.Path("Level 1.tmj");
  RunTiledProgram("tiled", {"--export-map", maps + "/Level 1.tmx", json});
  // Without the file, the import would be refused for a different reason than the one tested.
  ASSERT_TRUE(FileExists(json));
  const Bytes rom = ReadFileBytes(romPath);
  const ProgramRun run = RunMirk({"import", romPath, "--level", "1", "--tmx", json});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err.rfind("mirk: " + json +
                              ": a Tiled JSON file (.tmj or .tsj), which is not read: save the map in Tiled as TMX",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(ReadFileBytes(romPath), rom);
}

}  // namespace
