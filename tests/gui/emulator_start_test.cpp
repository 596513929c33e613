// The test run: the test level number byte, choosing the emulator and starting it.
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "gui_support.h"
#include "saving_support.h"

namespace {

// Runs the Test, Save and emulator selection commands through the real main window and checks
// their effect on the ROM file, the preferences and a started process. The parameterized cycles
// put this marker into the test level number byte before a step and read the byte back afterwards,
// so rewriting the same number can be told from not writing at all. The remaining tests need no
// such table: they use a generated ROM with /bin/true or a shell script as the emulator. The
// script and its test keep in step through files in the test folder.
constexpr uint8_t kUntouched = 0xEE;

// Waits (letting the toolkit run) until `done` holds or a few seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  wxStopWatch watch;
  while (!done()) {
    // The clock is looked at only after the condition has failed, so a condition that already
    // holds returns without running the event loop.
    if (watch.Time() > 5000) return false;
    PumpEvents(10);
  }
  return true;
}

wxString Contents(const wxString& path) {
  const Bytes bytes = ReadFileBytes(path);
  return wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// One step of a test level number cycle and the byte it must leave: a value it wrote, or
// kUntouched when it must not write the byte.
struct Step {
  enum Action { kSave, kTest, kLoadOtherRom } action;
  // Counted from 1, while the main window counts from 0; save and load steps ignore it.
  int level;  // the level number tested
  int byte;
};

struct Cycle {
  const char* name;
  // Decides only what the preferences file names at start-up; the cycle sets the path in memory in
  // either case.
  bool emulatorInPrefs;
  bool optionOn;
  std::vector<Step> steps;
};

using TestRunTest = EditorTest;

class TestLevelNumberCycle : public EditorTest, public testing::WithParamInterface<Cycle> {};

TEST_P(TestLevelNumberCycle, WritesTheByteOnlyWhenItChanges) {
  const Cycle& cycle = GetParam();
  // SetUp has already started an editor on an empty folder, so these preferences take effect only
  // through the restart that follows.
  WritePrefs("0_SaveTstLvlNumb=" + std::to_string(cycle.optionOn ? 1 : 0) + "\n" +
             (cycle.emulatorInPrefs ? "0_Emu=/bin/true\n" : ""));
  RestartEditor();
  App().Prefs().emulatorPath = "/bin/true";  // Test always has an emulator to start
  wxString rom = LoadGeneratedRom(1, "first.nes");

  for (std::size_t i = 0; i < cycle.steps.size(); ++i) {
    const Step& step = cycle.steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i);
    if (step.action == Step::kLoadOtherRom) {
      rom = LoadGeneratedRom(2, "second.nes");
      continue;
    }
    Bytes image = ReadFileBytes(rom);
    // The byte is marked in the file behind the editor's back; what the editor remembers of its
    // last write stays as it was, and that is what the cycles examine.
    image[static_cast<std::size_t>(App().Document().Offsets().TstLvlNum)] = kUntouched;
    WriteFileBytes(rom, image);
    App().Document().AcceptDiskState();  // the marker is the test's, not another program's change
    if (step.action == Step::kTest) {
      Frame().SetLevel(step.level - 1, false);
      SendCommand(kIdTest);
    } else {
      SendCommand(kIdSave);
    }
    EXPECT_EQ(ReadFileBytes(rom)[static_cast<std::size_t>(App().Document().Offsets().TstLvlNum)], step.byte);
  }
}

const Step kSave1{Step::kSave, 0, 1}, kSaveNothing{Step::kSave, 0, kUntouched};
Step Test(int level, int byte) { return {Step::kTest, level, byte}; }

// In SameLevelTwice the first test of level 5 writes 5, the second leaves 0xEE, and the save puts
// 1 back. In AnotherRomLoaded the number 4 remembered from the first ROM still counts after the
// second is loaded, so testing level 4 writes nothing there and level 6 writes 6.
INSTANTIATE_TEST_SUITE_P(
    Cycles, TestLevelNumberCycle,
    testing::Values(
        Cycle{"FirstStartWithoutEmulator", false, true, {kSaveNothing}},
        Cycle{"StartWithEmulator", true, true, {kSave1, kSaveNothing}},
        Cycle{"SameLevelTwice", true, true, {Test(5, 5), Test(5, kUntouched), kSave1}},
        Cycle{"TestThenSave", false, true, {Test(7, 7), kSave1, kSaveNothing}},
        Cycle{"OptionOff", true, false, {Test(7, kUntouched), kSaveNothing}},
        Cycle{"AnotherRomLoaded", false, true,
              {Test(4, 4), {Step::kLoadOtherRom, 0, 0}, Test(4, kUntouched), Test(6, 6)}}),
    [](const testing::TestParamInfo<Cycle>& p) { return std::string(p.param.name); });

TEST_F(TestRunTest, TestSavesTheLevelsAlsoWhenTheByteIsNotWritten) {
  App().Prefs().saveTestLevelNumber = 0;
  App().Prefs().emulatorPath = "/bin/true";
  LoadGeneratedRom();
  ChangeALevel();
  SendCommand(kIdTest);
  EXPECT_FALSE(App().Document().IsModified());
}

TEST_F(TestRunTest, TestStartsTheEmulatorWithThePathAsItsOneArgumentWithoutWaiting) {
  // The spaces here and the space and parentheses in the ROM's name would change the argument
  // count or break the command if a path were split or read by a shell.
  const wxString folder = PathInTestFolder("emulator run");
  ASSERT_TRUE(wxFileName::Mkdir(folder));
  const wxString args = folder + "/args", release = folder + "/release", finished = folder + "/finished";
  const wxString script = folder + "/emulator";
  {
    // The inner block closes the stream before the script is started: its text must be flushed,
    // and Linux refuses to execute a file still open for writing.
    std::ofstream out(std::string(script.fn_str()));
    // The script records its process id, argument count and arguments, one per line. Renaming the
    // finished .part file means that args is complete as soon as it exists. The wait for release
    // ends after 200 sleeps of 0.05 s, about ten seconds, so a failed test leaves no script
    // running for ever.
    out << "#!/bin/sh\n"
        << "printf '%s\\n' $$ \"$#\" \"$@\" > '" << args << ".part'\n"
        << "mv '" << args << ".part' '" << args << "'\n"
        << "n=0; while [ ! -e '" << release << "' ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
        << "touch '" << finished << "'\n";
  }
  ::chmod(script.fn_str(), 0755);
  App().Prefs().emulatorPath = script;
  const wxString rom = LoadGeneratedRom(1, "my game (test).nes");
  Frame().SetLevel(2, false);

  SendCommand(kIdTest);
  EXPECT_FALSE(wxFileName::FileExists(finished)) << "the editor waited for the emulator";

  ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(args); }));
  // Without dropping the last newline the split would give a fourth, empty entry; the '\0' turns
  // off escape handling, so a backslash stays as it is.
  wxArrayString lines = wxSplit(Contents(args).BeforeLast('\n'), '\n', '\0');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], rom);
  // Index 2 was selected above, which is level 3.
  EXPECT_EQ(ReadFileBytes(rom)[static_cast<std::size_t>(App().Document().Offsets().TstLvlNum)], 3);

  // Once it ends, the process is reaped: no zombie is left behind.
  std::ofstream(std::string(release.fn_str())) << "go";
  ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(finished); }));
  // A zombie keeps its /proc entry until its parent has waited for it, so only a reaped process
  // makes the folder go away.
  const wxString proc = "/proc/" + lines[0];
  EXPECT_TRUE(WaitFor([&] { return !wxFileName::DirExists(proc); })) << "zombie " << lines[0];
}

TEST_F(TestRunTest, SelectEmulatorStoresThePathAndEnablesTest) {
  wxButton* test = dynamic_cast<wxButton*>(Frame().FindWindow(kIdTest));
  ASSERT_NE(test, nullptr);
  {
    FileSelectorAnswers answers({""});
    SendCommand(kIdSelectEmulator);
    EXPECT_TRUE(App().Prefs().emulatorPath.empty());
    EXPECT_EQ(App().Prefs().dirty, 0);
  }
  {
    FileSelectorAnswers answers({"/usr/games/nes emulator"});
    SendCommand(kIdSelectEmulator);
    ASSERT_EQ(answers.requests.size(), 1u);
    EXPECT_EQ(answers.requests[0].message, "Select a NES Emulator");
    EXPECT_EQ(answers.requests[0].wildcard, "All Files|*");
    EXPECT_EQ(answers.requests[0].flags, wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(answers.requests[0].parent, &Frame());
  }
  EXPECT_EQ(App().Prefs().emulatorPath, "/usr/games/nes emulator");
  EXPECT_EQ(App().Prefs().dirty, 1);
  EXPECT_FALSE(test->IsEnabled());  // no ROM yet: the next load enables it

  LoadGeneratedRom();
  EXPECT_TRUE(test->IsEnabled());
  // Disabled by hand, so that only the selection below can have enabled it again.
  test->Disable();
  {
    FileSelectorAnswers answers({"/bin/true"});
    SendCommand(kIdSelectEmulator);
  }
  EXPECT_TRUE(test->IsEnabled());
  EXPECT_EQ(App().Document().LastTestLevel(), 1);
}

}  // namespace
