// Test with Reuse Running Emulator: fceux started with the bridge script, later Tests loading the
// saved ROM into the same fceux. The tests with the real fceux run it under the tests' display,
// through WatchedFceux, and read back what the demo program shows.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include <wx/statusbr.h>
#include <wx/stopwatch.h>

#include "demo/demo_rom.h"
#include "editor/bridge_files.h"
#include "editor/emulator_bridge.h"
#include "editor/file_system_path.h"
#include "fceux_run.h"
#include "gui_support.h"
#include "saving_support.h"
#include "watched_fceux.h"

namespace {

const wxString kBridgeScript = wxString(MIRK_BUILD_DIR) + "/mirk_bridge.lua";
constexpr long kFceuxStartMilliseconds = 60000;  // a loaded machine starts fceux slowly

// Lets the toolkit run until `done` holds or `milliseconds` have passed.
bool WaitFor(const std::function<bool()>& done, long milliseconds) {
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() > milliseconds) return false;
    PumpEvents(10);
  }
  return true;
}

wxString StatusText() { return Frame().StatusText(); }

class EmulatorReuseTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    EmulatorBridge::OverrideScriptPath(kBridgeScript);  // the copy the build puts beside the program
  }
  void TearDown() override { EmulatorBridge::OverrideScriptPath(wxString()); }
};

// An emulator that writes its arguments, the bridge folder it was given and that folder's mode.
wxString WriteRecordingEmulator(const wxString& name) {
  const wxString program = PathInTestFolder(name);
  std::ofstream out(std::string(program.fn_str()));
  out << "#!/bin/sh\n"
      << "out='" << program << ".args'\n"
      << "{ printf '%s\\n' \"$#\" \"$@\"; printf '%s\\n' \"$MIRK_BRIDGE_FOLDER\";"
      << " [ -n \"$MIRK_BRIDGE_FOLDER\" ] && stat -c %a \"$MIRK_BRIDGE_FOLDER\"; } > \"$out.part\"\n"
      << "mv \"$out.part\" \"$out\"\n";
  out.close();
  ::chmod(program.fn_str(), 0755);
  return program;
}

struct StartCase {
  const char* name;
  const char* program;  // the emulator's file name
  bool reuse;           // Options > Reuse Running Emulator
  bool bridge;          // started with the bridge script
};

class EmulatorStart : public EmulatorReuseTest, public testing::WithParamInterface<StartCase> {};

TEST_P(EmulatorStart, OnlyFceuxWithReuseOnGetsTheBridge) {
  const StartCase& c = GetParam();
  App().Prefs().reuseEmulator = c.reuse ? 1 : 0;
  App().Prefs().emulatorPath = WriteRecordingEmulator(c.program);
  const wxString rom = LoadGeneratedRom();
  SendCommand(kIdTest);
  const wxString args = App().Prefs().emulatorPath + ".args";
  ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(args); }, 10000));
  const wxArrayString lines = wxSplit(wxString::FromUTF8(reinterpret_cast<const char*>(ReadFileBytes(args).data()),
                                                         ReadFileBytes(args).size()).BeforeLast('\n'),
                                      '\n', '\0');
  if (!c.bridge) {
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], rom);
    EXPECT_EQ(lines[2], "");  // no bridge folder
    return;
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "3");
  EXPECT_EQ(lines[1], "--loadlua");
  EXPECT_EQ(lines[2], kBridgeScript);
  EXPECT_EQ(lines[3], rom);
  EXPECT_EQ(lines[5], "700");
  // The emulator has ended: the editor lets go of it at once and removes its folder.
  EXPECT_TRUE(WaitFor([] { return App().Bridge().EmulatorPid() == 0; }, 10000));
  EXPECT_FALSE(wxFileName::DirExists(lines[4]));
  const wxString runFolder = wxFileName(lines[4]).GetPath();
  EXPECT_TRUE(wxFileName::DirExists(runFolder));
  RestartEditor();  // the editor's folder goes with the editor
  EXPECT_FALSE(wxFileName::DirExists(runFolder));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EmulatorStart,
    testing::Values(StartCase{"Fceux", "fceux", true, true}, StartCase{"FceuxByAnotherName", "fceux-2.6", true, true},
                    StartCase{"FceuxWithReuseOff", "fceux", false, false},
                    StartCase{"AnotherEmulator", "nestopia", true, false}),
    [](const testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

// A ROM whose name is not UTF-8 reaches fceux (through the bridge) and any other emulator as the
// file system spells it, byte for byte.
TEST_F(EmulatorReuseTest, ARomNameThatIsNotUtf8ReachesTheEmulatorAsItIsSpelt) {
  const std::string rom = std::string(TestFolder().fn_str()) + "/caf\xE9\xFF.nes";
  auto levels = std::make_unique<LevelSet>();
  MakeLevels(levels.get(), 2);
  std::vector<uint8_t> chr, palette;
  MakeGraphics(&chr, &palette, 2);
  WriteFileBytes(rom, MakeRomImage(*levels, chr, palette, kExpandedOffsets));
  ASSERT_EQ(App().OpenRomWithOffsets(PathFromFileSystem(rom), kExpandedOffsets), 0);
  for (const char* program : {"nestopia", "fceux"}) {
    SCOPED_TRACE(program);
    const bool bridge = std::strcmp(program, "fceux") == 0;
    App().Prefs().emulatorPath = WriteRecordingEmulator(program);
    SendCommand(kIdTest);
    const wxString args = App().Prefs().emulatorPath + ".args";
    ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(args); }, 10000));
    const Bytes bytes = ReadFileBytes(args);
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t byte : bytes) {
      if (byte != '\n') {
        line += static_cast<char>(byte);
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    const std::size_t romArgument = bridge ? 3 : 1;  // after the count (and --loadlua SCRIPT)
    ASSERT_GT(lines.size(), romArgument);
    EXPECT_EQ(lines[romArgument], rom);
    if (bridge) {
      EXPECT_TRUE(WaitFor([] { return App().Bridge().EmulatorPid() == 0; }, 10000));
    }
  }
}

// The script beside the program (the build folder), else in share/mirktoller beside its bin.
TEST_F(EmulatorReuseTest, TheScriptIsFoundBesideTheProgramOrInstalled) {
  const wxString prefix = PathInTestFolder("prefix"), bin = prefix + "/bin", share = prefix + "/share/mirktoller";
  ASSERT_TRUE(wxFileName::Mkdir(bin, 0755, wxPATH_MKDIR_FULL));
  EXPECT_EQ(EmulatorBridge::FindScript(bin), "");
  ASSERT_TRUE(wxFileName::Mkdir(share, 0755, wxPATH_MKDIR_FULL));
  WriteFileBytes(share + "/mirk_bridge.lua", Bytes{'-'});
  EXPECT_EQ(EmulatorBridge::FindScript(bin), share + "/mirk_bridge.lua");
  WriteFileBytes(bin + "/mirk_bridge.lua", Bytes{'-'});
  EXPECT_EQ(EmulatorBridge::FindScript(bin), bin + "/mirk_bridge.lua");
}

TEST_F(EmulatorReuseTest, ReuseRunningEmulatorIsTickedByDefaultAndKept) {
  EXPECT_TRUE(Checked(kIdReuseEmulator));
  EXPECT_EQ(App().Prefs().reuseEmulator, 1);
  Toggle(kIdReuseEmulator);
  EXPECT_EQ(App().Prefs().reuseEmulator, 0);
  ASSERT_TRUE(CloseEditor());
  EXPECT_NE(ReadPrefs().find("0_ReuseEmu=0"), std::string::npos) << ReadPrefs();
  RestartEditor();
  EXPECT_FALSE(Checked(kIdReuseEmulator));
  EXPECT_EQ(App().Prefs().reuseEmulator, 0);
}

// The MD5 of a ROM is that of its PRG and CHR banks, as fceux reports it: no header, no trainer,
// nothing after the banks the header counts.
TEST(BridgeFilesTest, RomDataMd5CoversTheBanksTheHeaderCounts) {
  const Bytes header = {'N', 'E', 'S', 0x1A, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes prg(16384, 'a'), chr(8192, 'c'), trainer(512, 't');
  auto image = [&](std::initializer_list<Bytes> parts, uint8_t flags6) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    bytes[6] = flags6;
    return bytes;
  };
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::string banksMd5 = "49ac35c53da7ba812da3aead5efd9327";  // 16 KB of 'a', 8 KB of 'c'
  const Case cases[] = {
      {"plain", image({header, prg, chr}, 0)},
      {"with a trainer", image({header, trainer, prg, chr}, 0x04)},
      {"with bytes after the banks", image({header, prg, chr, Bytes(100, 'x')}, 0)},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(PathInTestFolder("md5.nes").fn_str());
    WriteFileBytes(path, c.bytes);
    std::string md5, error;
    ASSERT_TRUE(RomDataMd5(path, &md5, &error)) << c.name << ": " << error;
    EXPECT_EQ(md5, banksMd5) << c.name;
  }
  std::string md5, error;
  EXPECT_FALSE(RomDataMd5(std::string(TestFolder().fn_str()), &md5, &error));  // a folder
}

// Only an answer with the request's sequence number and MD5 counts.
TEST(BridgeFilesTest, AnAnswerCountsOnlyForItsRequest) {
  const std::string folder = std::string(TestFolder().fn_str());
  BridgeRequest request;
  request.seq = 4;
  request.md5 = "00ff";
  struct Case {
    const char* text;
    BridgeAnswer answer;
  };
  const Case cases[] = {
      {"seq 4\nmd5 00ff\n", BridgeAnswer::Loaded},
      {"seq 4\nloading\n", BridgeAnswer::Loading},
      {"seq 3\nloading\n", BridgeAnswer::None},
      {"seq 3\nmd5 00ff\n", BridgeAnswer::None},
      {"seq 4\nmd5 00fe\n", BridgeAnswer::None},
      {"seq 44\nmd5 00ff\n", BridgeAnswer::None},
      {"seq 4\n", BridgeAnswer::None},
      {"seq 4\nrefused it is not a regular file\n", BridgeAnswer::Refused},
  };
  for (const Case& c : cases) {
    WriteFileBytes(folder + "/answer", Bytes(c.text, c.text + std::strlen(c.text)));
    std::string reason;
    EXPECT_EQ(ReadBridgeAnswer(folder, request, &reason), c.answer) << c.text;
    if (c.answer == BridgeAnswer::Refused) {
      EXPECT_EQ(reason, "it is not a regular file");
    }
  }
  std::remove((folder + "/answer").c_str());
  std::string reason;
  EXPECT_EQ(ReadBridgeAnswer(folder, request, &reason), BridgeAnswer::None);
}

// $XDG_RUNTIME_DIR holds the bridge's folder only where it is the user's own folder of mode 0700,
// as the XDG rules require: a folder that another user owns or may enter could be swapped under
// the editor. Otherwise the folder goes into the temporary folder.
TEST(BridgeFilesTest, XdgRuntimeDirIsUsedOnlyWhereItIsTheUsersOwnAndPrivate) {
  const std::string scratch = std::string(TestFolder().fn_str());
  const std::string runtime = scratch + "/runtime", temporary = scratch + "/tmp";
  ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0);
  const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::string(std::getenv("XDG_RUNTIME_DIR")) : "";
  const std::string savedTemporary = std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "";
  const struct {
    const char* name;
    mode_t mode;
    uid_t owner;  // 0: the test's own user
    bool used;
  } cases[] = {{"OwnAndPrivate", 0700, 0, true},
               {"OpenToTheGroup", 0750, 0, false},
               {"EveryoneMayWrite", 01777, 0, false},
               {"AnotherUsers", 0700, 65534, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != 0 && ::geteuid() != 0) continue;
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(runtime.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(runtime.c_str(), c.owner != 0 ? c.owner : ::geteuid(), static_cast<gid_t>(-1)), 0);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    std::string folder, error;
    ASSERT_TRUE(MakePrivateFolder(&folder, &error)) << error;
    EXPECT_EQ(folder.substr(0, folder.rfind('/')), c.used ? runtime : temporary);
    RemoveFolderTree(folder);
    ::rmdir(runtime.c_str());
  }
  if (savedRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR"); else ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  if (savedTemporary.empty()) ::unsetenv("TMPDIR"); else ::setenv("TMPDIR", savedTemporary.c_str(), 1);
}

// ---------------------------------------------------------------------------------------------
// With the real fceux.

class RunningFceuxTest : public EmulatorReuseTest {
 protected:
  void SetUp() override {
    EmulatorReuseTest::SetUp();
    fceux = std::make_unique<WatchedFceux>(std::string(PathInTestFolder("fceux").fn_str()));
    App().Prefs().emulatorPath = wxString::FromUTF8(fceux->Program().c_str());
    rom = PathInTestFolder("demo.nes");
    WriteFileBytes(rom, MakeDemoRom());
    ASSERT_EQ(App().OpenRomWithOffsets(rom, kOriginalOffsets), 0);
  }
  void TearDown() override {
    fceux.reset();  // ends every fceux the test started
    EmulatorReuseTest::TearDown();
  }

  // Test on `level` (1 to 50), then waits until the emulator `pid` shows it as the editor has it.
  // 0 for `pid`: the emulator the editor holds after the Test.
  ::testing::AssertionResult TestShows(int level, pid_t pid = 0) {
    Frame().SetLevel(level - 1, false);
    SendCommand(kIdTest);
    if (pid == 0) pid = static_cast<pid_t>(App().Bridge().EmulatorPid());
    if (pid == 0) return ::testing::AssertionFailure() << "the editor holds no emulator";
    const std::vector<uint8_t> expected = ExpectedNametables(App().Document().Levels().Level(level - 1));
    const std::size_t before = fceux->ShownBy(pid).size();
    const bool shown = WaitFor([&] {
      const std::vector<WatchedFceux::Shown> all = fceux->ShownBy(pid);
      for (std::size_t i = before; i < all.size(); ++i) {
        if (all[i].level == level - 1 && all[i].nametables == expected) return true;
      }
      return false;
    }, kFceuxStartMilliseconds);
    if (!shown) return ::testing::AssertionFailure() << "fceux " << pid << " did not show level " << level;
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<WatchedFceux> fceux;
  wxString rom;
};

// Three Tests in a row with edits between them, then another ROM: one fceux shows each.
TEST_F(RunningFceuxTest, LaterTestsLoadTheSavedRomIntoTheSameFceux) {
  ASSERT_TRUE(TestShows(7));
  ASSERT_EQ(fceux->Pids().size(), 1u);
  const pid_t first = fceux->Pids()[0];
  EXPECT_EQ(App().Bridge().EmulatorPid(), first);

  ChangeCell(8, 5, 6);
  ASSERT_TRUE(TestShows(9, first));
  EXPECT_EQ(StatusText(), "Level 9 loaded in the running emulator.");
  ChangeCell(2, 20, 3);
  ASSERT_TRUE(TestShows(3, first));
  EXPECT_FALSE(App().Bridge().IsWaiting());

  const wxString other = PathInTestFolder("other demo.nes");
  Bytes image = MakeDemoRom();
  WriteFileBytes(other, image);
  ASSERT_EQ(App().OpenRomWithOffsets(other, kOriginalOffsets), 0);
  ChangeCell(4, 1, 1);  // so that its bytes differ from the ROM the emulator runs
  ASSERT_TRUE(TestShows(5, first));
  EXPECT_EQ(fceux->Pids().size(), 1u);
}

TEST_F(RunningFceuxTest, AClosedFceuxIsNoticedAndTheNextTestStartsANewOne) {
  ASSERT_TRUE(TestShows(2));
  const pid_t first = fceux->Pids()[0];
  fceux->Kill(first);
  ASSERT_TRUE(WaitFor([] { return App().Bridge().EmulatorPid() == 0; }, 5000));
  ASSERT_TRUE(TestShows(4));
  ASSERT_EQ(fceux->Pids().size(), 2u);
  EXPECT_EQ(App().Bridge().EmulatorPid(), fceux->Pids()[1]);
}

TEST_F(RunningFceuxTest, APausedFceuxIsToldInTheStatusLineAndANewOneStarts) {
  ASSERT_TRUE(TestShows(6));
  const pid_t first = fceux->Pids()[0];
  fceux->Pause(first);
  PumpEvents(500);  // a few frames: the pause takes hold
  wxStopWatch watch;
  Frame().SetLevel(9, false);
  SendCommand(kIdTest);
  EXPECT_TRUE(App().Bridge().IsWaiting());
  EXPECT_TRUE(wxIsBusy());
  ASSERT_TRUE(WaitFor([] { return !App().Bridge().IsWaiting(); }, 10000));
  EXPECT_GE(watch.Time(), 2000);
  EXPECT_FALSE(wxIsBusy());
  EXPECT_EQ(StatusText(),
            "The emulator did not answer within two seconds (paused or not responding); a new one was started.");
  ASSERT_TRUE(WaitFor([&] { return fceux->Pids().size() == 2; }, 10000));  // the new one has begun
  const pid_t second = fceux->Pids()[1];
  EXPECT_EQ(App().Bridge().EmulatorPid(), second);
  const std::vector<uint8_t> expected = ExpectedNametables(App().Document().Levels().Level(9));
  EXPECT_TRUE(WaitFor([&] {
    for (const WatchedFceux::Shown& shown : fceux->ShownBy(second)) {
      if (shown.level == 9 && shown.nametables == expected) return true;
    }
    return false;
  }, kFceuxStartMilliseconds));
}

}  // namespace
