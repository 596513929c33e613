// mirk's help and its answer to wrong usage: every command, the codec's and the ROM's alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// These tests pin what mirk prints and returns when asked for help or its version, and when it is
// called wrongly. Help goes to standard output with status 0, while wrong usage leaves standard
// output empty, prints to standard error and exits with 2. The wrong calls are a table of argument
// lists, each paired with the text its answer must contain, and one parameterised test runs them
// all. A new command belongs in the list here and, with its own wrong calls, in that table.
const char* const kCommands[] = {"decode", "encode", "info",    "dump", "render", "sheet", "export",
                                 "import", "level",  "replace", "demo", "patch",  "check", "diff"};

TEST(MirkUsage, HelpListsEveryCommandAndEachCommandsUsage) {
  const ProgramRun help = RunMirk({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* command : kCommands) {
    // The two spaces before and the one after make this match a line of the command list, not a
    // command's name inside a longer word or at the start of a sentence.
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
    const ProgramRun own = RunMirk({command, "--help"});
    EXPECT_EQ(own.exitStatus, 0);
    // rfind with position 0 asks whether the text starts with the usage line; finding it further
    // down does not count.
    EXPECT_EQ(own.out.rfind(std::string("Usage: mirk ") + command, 0), 0u) << own.out;
  }
  const ProgramRun encodeHelp = RunMirk({"encode", "--help"});
  // For encode the whole first line is fixed, its options and their order included, so a new
  // option there means a change here too.
  EXPECT_EQ(encodeHelp.out.rfind("Usage: mirk encode LEVELS_FILE REGION_FILE [--passes K] [--length N]\n", 0), 0u);
}

TEST(MirkUsage, VersionIsTheProjectsVersion) {
  const ProgramRun run = RunMirk({"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  // MIRK_VERSION must be a macro that expands to a string literal, since it is joined to its
  // neighbours at compile time. A macro without quotes would not compile.
  EXPECT_EQ(run.out, "mirk " MIRK_VERSION "\n");
  EXPECT_NE(RunMirk({"--help"}).out.find("mirk --version prints the version.\n"), std::string::npos);
}

// One wrong call and the answer it must get. The arguments leave out the program's name, so an
// empty list stands for mirk called with nothing after it.
struct WrongUsageCase {
  std::vector<std::string> arguments;
  std::string usage;  // the usage text that must be printed, from its start
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// WrongUsageCase. It makes a failing case show up as the command line that was run, for example
// "mirk dump a.nes --level 0", instead of a dump of the struct's bytes.
void PrintTo(const WrongUsageCase& c, std::ostream* out) {
  *out << "mirk";
  for (const std::string& argument : c.arguments) *out << " " << argument;
}

// The fixture holds no state: each case is a separate run of the program.
class WrongUsage : public ::testing::TestWithParam<WrongUsageCase> {};

TEST_P(WrongUsage, PrintsTheUsageTextAndExitsTwo) {
  const ProgramRun run = RunMirk(GetParam().arguments);
  EXPECT_EQ(run.exitStatus, 2);
  // Output meant for a pipe must not be mixed with usage text, so standard output has to stay
  // empty.
  EXPECT_EQ(run.out, "");
  // The text may stand anywhere in the error output, because a line naming the mistake can come
  // before the usage. Cases that care about that line include it, with the blank line after it, in
  // their expected text.
  EXPECT_NE(run.err.find(GetParam().usage), std::string::npos) << run.err;
}

// Expected where no known command is given, either because there are no arguments or because the
// first one is unknown. With a known command, that command's own usage is expected instead.
const std::string kOverview = "Usage: mirk COMMAND";

// No file named here is created by these tests, so status 2 has to come from the arguments alone.
// Many cases sit just outside a range: levels 0 and 51 around 1 to 50, columns 0 and 51, zero
// passes, a negative length, kinds 10 and -1. Others leave out a required option or its value, add
// one argument too many, or combine options that exclude each other, such as --tmx with --dir.
// "--preset original" followed by "--preset=expanded" shows that both spellings count as the same
// option.
INSTANTIATE_TEST_SUITE_P(
    Mirk, WrongUsage,
    ::testing::Values(
        WrongUsageCase{{}, kOverview}, WrongUsageCase{{"frobnicate"}, kOverview},
        WrongUsageCase{{"decode", "region.bin"}, "Usage: mirk decode"},
        WrongUsageCase{{"decode", "a", "b", "c"}, "Usage: mirk decode"},
        WrongUsageCase{{"encode", "levels.bin", "region.bin", "--passes", "0"}, "Usage: mirk encode"},
        WrongUsageCase{{"encode", "levels.bin", "region.bin", "--passes", "two"}, "Usage: mirk encode"},
        WrongUsageCase{{"encode", "levels.bin", "region.bin", "--length", "-1"}, "Usage: mirk encode"},
        WrongUsageCase{{"encode", "levels.bin", "region.bin", "--length"}, "Usage: mirk encode"},
        WrongUsageCase{{"encode", "levels.bin", "region.bin", "--fast"}, "Usage: mirk encode"},
        WrongUsageCase{{"info"}, "Usage: mirk info"},
        WrongUsageCase{{"info", "a.nes", "b.nes"}, "Usage: mirk info"},
        WrongUsageCase{{"dump", "a.nes", "--level", "0"}, "Usage: mirk dump"},
        WrongUsageCase{{"dump", "a.nes", "--level", "1", "--level", "2"},
                       "mirk: --level is given more than once\n\nUsage: mirk dump"},
        WrongUsageCase{{"export", "a.nes", "--preset", "original", "--level", "1", "--out", "x.tmx", "--preset=expanded"},
                       "mirk: --preset is given more than once\n\nUsage: mirk export"},
        WrongUsageCase{{"level", "clear", "a.nes", "1", "--no-backup", "--no-backup"},
                       "mirk: --no-backup is given more than once\n\nUsage: mirk level"},
        WrongUsageCase{{"dump", "a.nes", "--level", "51"}, "Usage: mirk dump"},
        WrongUsageCase{{"render", "a.nes", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--level", "1"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--level", "1", "--out", "a.png", "--scale", "9"}, "Usage: mirk render"},
        WrongUsageCase{{"sheet", "a.nes", "--out", "a.png", "--scale", "x"}, "Usage: mirk sheet"},
        WrongUsageCase{{"export", "a.nes", "--level", "1"}, "Usage: mirk export"},
        WrongUsageCase{{"export", "a.nes", "--all", "--dir", "d", "--level", "1"}, "Usage: mirk export"},
        WrongUsageCase{{"import", "a.nes", "--level", "1"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--all"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--all", "--dir", "d", "extra.mirk"}, "Usage: mirk import"},
        WrongUsageCase{{"export", "a.nes", "--tmx"}, "Usage: mirk export"},
        WrongUsageCase{{"export", "a.nes", "--tmx", "d", "--dir", "e"}, "Usage: mirk export"},
        WrongUsageCase{{"export", "a.nes", "--tmx", "d", "--level", "1", "--out", "x.tmx"}, "Usage: mirk export"},
        WrongUsageCase{{"export", "a.nes", "--level", "51", "--out", "x.tmx"}, "Usage: mirk export"},
        WrongUsageCase{{"import", "a.nes", "--level", "1", "--tmx"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--level", "1", "--tmx", "x.tmx", "y.mirk"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--all", "--tmx", "d", "--dir", "e"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--tmx", "d"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--all", "--level", "1", "--tmx", "d"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--level", "1", "--text"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--all", "--text", "all.txt"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--level", "1", "--text", "a.txt", "--tmx", "a.tmx"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--level", "1", "--text", "a.txt", "b.mirk"}, "Usage: mirk import"},
        WrongUsageCase{{"import", "a.nes", "--text", "a.txt"}, "Usage: mirk import"},
        WrongUsageCase{{"render", "a.nes", "--all", "--level", "1", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--all", "--columns", "0", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--all", "--columns", "51", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--level", "1", "--columns", "5", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"render", "a.nes", "--all", "--scale", "2", "--out", "a.png"}, "Usage: mirk render"},
        WrongUsageCase{{"level"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "copy", "a.nes", "1"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "clear", "a.nes", "1", "2"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "copy", "a.nes", "0", "2"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "swap", "a.nes", "1", "51"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "move", "a.nes", "x", "2"}, "Usage: mirk level"},
        WrongUsageCase{{"level", "paste", "a.nes", "1", "2"}, "Usage: mirk level"},
        WrongUsageCase{{"replace", "a.nes", "--from", "1"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--to", "1"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "--from", "1", "--to", "2"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "b.nes", "--from", "1", "--to", "2"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--from", "10", "--to", "2"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--from", "1", "--to", "-1"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--from", "x", "--to", "2"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--from", "1", "--to", "2", "--level", "51"}, "Usage: mirk replace"},
        WrongUsageCase{{"replace", "a.nes", "--from", "1", "--to", "2", "--all"}, "Usage: mirk replace"},
        WrongUsageCase{{"demo"}, "Usage: mirk demo"}, WrongUsageCase{{"demo", "a.nes", "--fast"}, "Usage: mirk demo"},
        WrongUsageCase{{"patch"}, "Usage: mirk patch"},
        WrongUsageCase{{"patch", "create", "a.nes", "b.nes"}, "Usage: mirk patch"},
        WrongUsageCase{{"patch", "create", "a.nes", "b.nes", "x.ups"}, "Usage: mirk patch"},
        WrongUsageCase{{"patch", "make", "a.nes", "b.nes", "x.ips"}, "Usage: mirk patch"},
        WrongUsageCase{{"patch", "apply", "a", "b", "c", "d"}, "Usage: mirk patch"}));

}  // namespace
