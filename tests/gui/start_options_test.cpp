// The editor's program started as a user starts it, with the toolkit's standard options or with a
// ROM to open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <wx/strconv.h>

#include "editor/offsets_store.h"
#include "level/level_set.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"
#include "tests/support/run_program.h"

// Last: the X11 headers define short macros (None, Success, Status).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

TEST(StartOptions, HelpAndBadOptionsEndTheProgramWithItsUsage) {
  struct Case {
    const char* argument;
    bool ok;  // --help is asked for: our usage on standard output, and success
  };
  for (const Case c : {Case{"--help", true}, Case{"-h", true}, Case{"--no-such-option", false}}) {
    // The time limit keeps a program that opened its window instead of ending from hanging the test.
    RunOptions options;
    options.timeoutSeconds = 20;
    const ProgramRun run = RunProgram(BuiltProgram("MirkToller"), {c.argument}, options);
    EXPECT_FALSE(run.timedOut) << c.argument << ": the editor opened instead of ending";
    EXPECT_EQ(run.exitStatus == 0, c.ok) << c.argument;
    EXPECT_NE((run.out + run.err).find("Usage"), std::string::npos) << c.argument << ": " << run.out << run.err;
    if (c.ok) {
      EXPECT_EQ(run.out.rfind("Usage: MirkToller [ROM]", 0), 0u) << run.out;
      EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
      EXPECT_TRUE(run.err.empty()) << run.err;
    }
  }
}

// The main window of another process on this display ("Mirk Toller", mapped), or None.
Window OtherEditorWindow(Display* display) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (XFetchName(display, children[i], &name) == 0 || name == nullptr) continue;
    const bool editor = std::string(name) == "Mirk Toller";
    XFree(name);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (!editor || XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                      &items, &after, &data) != Success) {
      continue;
    }
    if (data != nullptr && items == 1 && format == 32 &&
        static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) != getpid()) {
      found = children[i];
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// What the close box of a window sends.
void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// MirkToller "$(printf 'caf\xe9\xff.nes')": a name that is not valid UTF-8, under a UTF-8 locale
// and under LANG=C. The program is a copy in a folder of its own, which then holds its
// configuration files: the ROM's offsets are known there, so that it loads without a question,
// and closing the window writes the ROM into the recent files.
TEST(StartOptions, ARomWhoseNameIsNotUtf8OpensFromTheCommandLine) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    ScratchFolder folder;
    const std::string program = folder.Path("MirkToller");
    WriteFileBytes(program, ReadFileBytes(BuiltProgram("MirkToller")));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::string rom = folder.Path("caf\xE9\xFF.nes");
    LevelSet levels;
    MakeLevels(&levels, 3);
    std::vector<uint8_t> chr, palette;
    MakeGraphics(&chr, &palette, 3);
    WriteFileBytes(rom, MakeRomImage(levels, chr, palette, kExpandedOffsets));
    // The name as the editor reads it from the bytes, with the file-name encoding.
    OffsetsStore(wxString::FromUTF8(folder.Path("LevelsOffsets.cfg").c_str()))
        .Save(wxString(rom.c_str(), *wxConvFileName), kExpandedOffsets);

    RunOptions options;
    options.timeoutSeconds = 30;
    options.environment = {std::string("LC_ALL=") + locale, std::string("LANG=") + locale};
    ProgramRun run;
    std::thread runner([&] { run = RunProgram(program, {rom}, options); });
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = None;
    for (int i = 0; i < 200 && window == None; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      window = OtherEditorWindow(display);
    }
    // The ROM is opened from the event loop, as soon as it runs; the window is closed after that.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (window != None) AskToClose(display, window);
    XCloseDisplay(display);
    runner.join();

    EXPECT_NE(window, None) << locale << ": no window";
    EXPECT_FALSE(run.timedOut) << locale << ": the window did not close (a message box open?)\n" << run.err;
    EXPECT_EQ(run.exitStatus, 0) << locale;
    const std::vector<uint8_t> prefs = ReadFileBytes(folder.Path("MirkToller.cfg"));
    EXPECT_NE(std::string(prefs.begin(), prefs.end()).find("0_Recent1="), std::string::npos)
        << locale << ": the ROM was not loaded\n" << run.err;
  }
}

// Answered before the toolkit starts: no window, and no display needed.
TEST(StartOptions, VersionIsPrintedWithoutADisplay) {
  RunOptions options;
  options.timeoutSeconds = 20;
  options.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
  const ProgramRun run = RunProgram(BuiltProgram("MirkToller"), {"--version"}, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "MirkToller " MIRK_VERSION "\n");
}

}  // namespace
