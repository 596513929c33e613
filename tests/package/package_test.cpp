// The Debian package that `cpack -G DEB` makes of this build, checked as Debian checks packages
// (lintian, the AppStream and desktop entry validators, man's groff warnings) and run from a
// scratch folder it is unpacked into, with nothing installed on the machine. Runs under Xvfb.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// Builds the package once through cpack and unpacks it without installing, then lets separate
// tests inspect the result. The fixture's suite setup fills static paths that the tests share: the
// .deb goes to the tools that judge a package, the unpacked tree to those that need single files
// or running programs. Tests only read that shared state and write their own files into scratch
// folders of their own, so they can run in any order. Outside programs go through RunProgram,
// whose output, exit status and timeout flag the checks compare.
const std::string kVersion = MIRK_VERSION;

std::string Text(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". An empty line in the middle is
// kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Command output ends in a newline, which would otherwise end up inside a file name or spoil an
// exact comparison.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

RunOptions WithTimeout(int seconds) {
  RunOptions options;
  options.timeoutSeconds = seconds;
  return options;
}

// The package, made once for all tests into a scratch folder, and its files unpacked beside it.
class Package : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. It asserts nothing itself: a failed step leaves root_
  // without programs, and SetUp then reports it for each test.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchFolder>();
    // Part of the package's file name, so with "amd64" deb_ ends in "_amd64.deb".
    const std::string architecture = Trimmed(RunProgram("dpkg", {"--print-architecture"}).out);
    // -B sends the package into the scratch folder, which is where deb_ looks for it.
    const ProgramRun cpack =
        RunProgram("cpack", {"-G", "DEB", "--config", std::string(MIRK_BUILD_DIR) + "/CPackConfig.cmake",
                             "-B", scratch_->path()},
                   WithTimeout(600));
    // Kept so that SetUp can show what cpack said when there is no package to test.
    made_ = cpack.out + cpack.err;
    deb_ = scratch_->Path("mirktoller_" + kVersion + "_" + architecture + ".deb");
    root_ = scratch_->Path("root");
    if (cpack.exitStatus == 0 && FileExists(deb_)) RunProgram("dpkg-deb", {"-x", deb_, root_});
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  // A fatal failure here keeps the test's body from running, so a package that was not made shows
  // up with cpack's output and not as a string of missing files.
  void SetUp() override { ASSERT_TRUE(FileExists(root_ + "/usr/bin/mirk")) << deb_ << "\n" << made_; }

  static std::string Installed(const std::string& path) { return root_ + "/usr/" + path; }

  // Static because GoogleTest makes a new fixture object for each test, while the package is made
  // once. The pointer stays empty until SetUpTestSuite runs.
  static std::unique_ptr<ScratchFolder> scratch_;
  static std::string made_, deb_, root_;
};

std::unique_ptr<ScratchFolder> Package::scratch_;
std::string Package::made_, Package::deb_, Package::root_;

TEST_F(Package, HoldsTheProgramsAndEverythingAroundThem) {
  for (const char* path :
       {"bin/MirkToller", "bin/Brimmer", "bin/mirk", "share/applications/mirktoller.desktop",
        "share/icons/hicolor/scalable/apps/mirktoller.svg", "share/metainfo/" MIRK_APP_ID ".metainfo.xml",
        "share/man/man1/MirkToller.1.gz", "share/man/man1/Brimmer.1.gz", "share/man/man1/mirk.1.gz",
        "share/bash-completion/completions/mirk", "share/mirktoller/mirk_bridge.lua",
        "share/doc/mirktoller/copyright",
        "share/doc/mirktoller/changelog.gz"}) {
    EXPECT_TRUE(FileExists(Installed(path))) << path;
  }
  // The desktop entry's icon is found under the name it gives.
  EXPECT_NE(Text(Installed("share/applications/mirktoller.desktop")).find("\nIcon=mirktoller\n"), std::string::npos);
  // The editor's toolkit, found by dpkg-shlibdeps in the programs, not written by hand.
  const ProgramRun depends = RunProgram("dpkg-deb", {"-f", deb_, "Depends"});
  // Only the start of the name is looked for, so a suffix or version bound after it does not
  // matter.
  EXPECT_NE(depends.out.find("libwxgtk3.2"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("libc6"), std::string::npos) << depends.out;
  EXPECT_EQ(Trimmed(RunProgram("dpkg-deb", {"-f", deb_, "Version"}).out), kVersion);
}

// Each warning left is explained in docs/hacking.md, under its tag.
TEST_F(Package, LintianFindsNoErrorsAndOnlyTheWarningsWeExplain) {
  // --no-cfg leaves out lintian's configuration files, so settings on the machine cannot change
  // the findings.
  const ProgramRun lintian = RunProgram("lintian", {"--no-cfg", deb_}, WithTimeout(600));
  // Output cut short by the timeout could lack errors and pass the loop below.
  ASSERT_FALSE(lintian.timedOut);
  const std::string explained = Text(std::string(MIRK_SOURCE_DIR) + "/docs/hacking.md");
  for (const std::string& line : Lines(lintian.out)) {
    // rfind with position 0 matches only at the start of the line, so this asks whether the line
    // begins with "E: ".
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    if (line.rfind("W: ", 0) == 0) {
      // The search starts at 3 to step over the colon of "W: ". In "W: mirktoller: some-tag file"
      // the next ": " is at 13, so the tag starts at 15.
      const std::size_t tagStart = line.find(": ", 3) + 2;
      // With no space after the tag the length becomes huge, and substr stops at the end of the
      // line.
      const std::string tag = line.substr(tagStart, line.find(' ', tagStart) - tagStart);
      // The backticks make the whole tag match, not a longer tag that merely contains it.
      EXPECT_NE(explained.find("`" + tag + "`"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(lintian.err.find("E: "), std::string::npos) << lintian.err;
}

TEST_F(Package, AppStreamMetadataAndDesktopEntryValidate) {
  const ProgramRun appstream = RunProgram(
      "appstreamcli", {"validate", "--no-net", Installed("share/metainfo/" MIRK_APP_ID ".metainfo.xml")},
      WithTimeout(120));
  EXPECT_EQ(appstream.exitStatus, 0) << appstream.out << appstream.err;
  const ProgramRun desktop =
      RunProgram("desktop-file-validate", {Installed("share/applications/mirktoller.desktop")});
  EXPECT_EQ(desktop.exitStatus, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out.find("error:"), std::string::npos) << desktop.out;
}

TEST_F(Package, ManualPagesRenderWithoutGroffWarnings) {
  for (const char* page : {"MirkToller.1.gz", "Brimmer.1.gz", "mirk.1.gz"}) {
    RunOptions options = WithTimeout(60);
    // A fixed width keeps the rendering, and so warnings about line breaking, independent of the
    // terminal.
    options.environment = {"MANWIDTH=80"};
    const ProgramRun man = RunProgram("man", {"--warnings", "-l", Installed("share/man/man1/") + page}, options);
    EXPECT_EQ(man.exitStatus, 0) << page;
    // The warnings come on standard error and need not change the exit status, so it must be
    // empty.
    EXPECT_EQ(man.err, "") << page;
    EXPECT_NE(man.out.find("NAME"), std::string::npos) << page;
  }
}

TEST_F(Package, UnpackedConsoleProgramsRun) {
  const std::string bin = Installed("bin/");
  EXPECT_EQ(RunProgram(bin + "mirk", {"--version"}).out, "mirk " + kVersion + "\n");
  EXPECT_EQ(RunProgram(bin + "Brimmer", {"--version"}).out, "Brimmer " + kVersion + "\n");
  EXPECT_EQ(RunProgram(bin + "MirkToller", {"--version"}, WithTimeout(20)).out, "MirkToller " + kVersion + "\n");

  ScratchFolder work;
  const ProgramRun demo = RunProgram(bin + "mirk", {"demo", work.Path("demo.nes")}, WithTimeout(60));
  EXPECT_EQ(demo.exitStatus, 0) << demo.err;
  const ProgramRun usage = RunProgram(bin + "Brimmer", {});
  EXPECT_EQ(usage.exitStatus, 2);
  // The usage line repeats the path the program was started by, hence bin in the expected text.
  EXPECT_EQ(usage.out, "usage:  " + bin + "Brimmer <srcfile>\n");
  // Needs the demo.nes made above, and writes demo_expanded.nes beside it.
  EXPECT_EQ(RunProgram(bin + "Brimmer", {work.Path("demo.nes")}).exitStatus, 0);
  EXPECT_EQ(ReadFileBytes(work.Path("demo_expanded.nes")).size(), 40976u);
}

// Started from the unpacked folder, the editor opens its window with its icon and, as a program
// in a bin folder, keeps its settings in the user's configuration folder, not beside itself.
TEST_F(Package, UnpackedEditorStartsWithItsIcon) {
  ScratchFolder user;
  RunOptions options = WithTimeout(15);  // it runs until it is ended
  // The unpacked share folder comes first, so the icon is looked up there before the system's
  // data.
  options.environment = {"HOME=" + user.path(), "XDG_CONFIG_HOME=" + user.Path("config"),
                         "XDG_DATA_DIRS=" + Installed("share") + ":/usr/share"};
  ProgramRun editor;
  // RunProgram returns only when the editor has ended, so it runs on a thread while xprop looks at
  // the window. The thread writes `editor`, which may be read only after the join.
  std::thread run([&] { editor = RunProgram(Installed("bin/MirkToller"), {}, options); });

  std::string icon;
  // Without the window or its icon, xprop prints no " = ". The pauses add up to 10 seconds at
  // most, within the editor's 15.
  for (int attempt = 0; attempt < 100 && icon.find(" = ") == std::string::npos; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    icon = RunProgram("xprop", {"-name", "Mirk Toller", "_NET_WM_ICON"}, WithTimeout(10)).out;
  }
  run.join();

  // Running into the timeout is the success here: the editor was still open when it was ended.
  EXPECT_TRUE(editor.timedOut) << "the editor ended early: " << editor.err;
  EXPECT_EQ(icon.rfind("_NET_WM_ICON(CARDINAL) = ", 0), 0u) << icon.substr(0, 200);
  // The exact list also catches a settings file written beside the programs.
  EXPECT_EQ(FolderEntries(Installed("bin")), (std::vector<std::string>{"Brimmer", "MirkToller", "mirk"}));
  EXPECT_TRUE(FileExists(user.Path("config/mirktoller")));
}

// What the installed completion offers for the last word of a command line, in a folder that
// holds one file of each ending.
struct CompletionCase {
  // A trailing space counts: "mirk info " asks for a new word, "mirk pa" for the rest of "pa".
  std::string line;
  std::string offered;  // the candidates, sorted, one per line
};

TEST_F(Package, BashCompletesCommandsOptionsPresetsAndFilesByEnding) {
  ScratchFolder folder;
  for (const char* name : {"a.nes", "b.mirk", "c.ips", "d.bps", "e.tmx", "f.png", "g.txt"})
    WriteFileText(folder.Path(name), "");
  // Does by hand what bash does on Tab. $1 is the completion file and $2 the command line; the
  // function's name is taken from what `complete -p` prints. read drops a trailing space, so an
  // empty word is added for it: "mirk info " gives the words mirk, info and '', COMP_CWORD 2 and
  // COMP_POINT 10, and the function is called with mirk, '' and info.
  const std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "source \"$1\"\n"
      "function=$(complete -p mirk | sed -E 's/.*-F ([^ ]+).*/\\1/')\n"
      "read -r -a COMP_WORDS <<< \"$2\"; [[ $2 == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$2; COMP_POINT=${#2}\n"
      "\"$function\" mirk \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
  // No demo.nes is in the folder, so the cases naming it show that options and presets are offered
  // without reading the ROM.
  for (const CompletionCase& c : std::vector<CompletionCase>{
           {"mirk pa", "patch\n"},
           {"mirk level c", "clear\ncopy\n"},
           {"mirk info demo.nes --preset ", "expanded\noriginal\n"},
           {"mirk dump demo.nes --l", "--level\n"},
           {"mirk info ", "a.nes\n"},
           {"mirk import a.nes --level 3 ", "b.mirk\ne.tmx\n"},
           {"mirk patch apply a.nes ", "c.ips\nd.bps\n"},
           {"mirk render a.nes --level 1 --out ", "f.png\n"},
           {"mirk re", "render\nreplace\n"},
           {"mirk replace ", "a.nes\n"},
           {"mirk replace a.nes --from 1 --to ", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"},
           {"mirk replace a.nes --f", "--from\n"},
           {"mirk import a.nes --level 3 --text ", "a.nes\nb.mirk\nc.ips\nd.bps\ne.tmx\nf.png\ng.txt\n"},
       }) {
    RunOptions options = WithTimeout(60);
    // File names are completed relative to the working directory, so it must be the folder with
    // the sample files.
    options.workingDirectory = folder.path();
    const ProgramRun bash = RunProgram(
        "bash", {"-c", script, "bash", Installed("share/bash-completion/completions/mirk"), c.line}, options);
    EXPECT_EQ(bash.exitStatus, 0) << c.line << ": " << bash.err;
    EXPECT_EQ(bash.out, c.offered) << c.line << ": " << bash.err;
  }
}

}  // namespace
