// The editor's program started as a user starts it, with the toolkit's standard options.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(StartOptions, HelpAndBadOptionsEndTheProgramWithItsUsage) {
  for (const char* argument : {"--help", "--no-such-option"}) {
    // The time limit keeps a program that opened its window instead of ending from hanging the test.
    RunOptions options;
    options.timeoutSeconds = 20;
    const ProgramRun run = RunProgram(BuiltProgram("MirkToller"), {argument}, options);
    EXPECT_FALSE(run.timedOut) << argument << ": the editor opened instead of ending";
    EXPECT_NE(run.exitStatus, 0) << argument;
    EXPECT_NE((run.out + run.err).find("Usage"), std::string::npos) << argument << ": " << run.out << run.err;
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
