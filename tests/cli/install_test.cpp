// `cmake --install` puts the three programs, the editor's desktop entry, its icon and its emulator
// bridge script in place.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

std::string Text(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Install, PutsProgramsDesktopEntryAndIconUnderThePrefix) {
  ScratchFolder scratch;
  const std::string prefix = scratch.path();
  const ProgramRun install = RunProgram("cmake", {"--install", MIRK_BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;

  for (const char* program : {"MirkToller", "Brimmer", "mirk"}) {
    EXPECT_TRUE(FileExists(prefix + "/bin/" + program)) << program;
  }
  const std::string entry = Text(prefix + "/share/applications/mirktoller.desktop");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  for (const char* line : {"\nType=Application\n", "\nExec=MirkToller %f\n", "\nIcon=mirktoller\n",
                           "\nMimeType=application/x-nes-rom;\n"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
  // The editor's emulator bridge script, where an installed editor looks for it.
  EXPECT_EQ(Text(prefix + "/share/mirktoller/mirk_bridge.lua"),
            Text(std::string(MIRK_SOURCE_DIR) + "/editor/mirk_bridge.lua"));
  const std::string icon = Text(prefix + "/share/icons/hicolor/scalable/apps/mirktoller.svg");
  EXPECT_NE(icon.find("width=\"16\" height=\"16\" viewBox=\"0 0 16 16\""), std::string::npos) << icon;
  // Every colour of the window icon appears in the installed one.
  const std::string xpm = Text(std::string(MIRK_SOURCE_DIR) + "/editor/mirk_icon.xpm");
  for (std::size_t at = xpm.find(" c #"); at != std::string::npos; at = xpm.find(" c #", at + 1)) {
    const std::string colour = xpm.substr(at + 3, 7);
    EXPECT_NE(icon.find("fill=\"" + colour + "\""), std::string::npos) << colour;
  }
}

}  // namespace
