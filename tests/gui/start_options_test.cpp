// The editor's program started as a user starts it, with the toolkit's standard options.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  std::string output;
  int status = -1;
};

ProgramRun RunEditor(const std::string& arguments) {
  // timeout keeps a program that opened its window instead of ending from hanging the test.
  const std::string command =
      "timeout 20 " MIRK_BUILD_DIR "/MirkToller " + arguments + " 2>&1; echo \"status=$?\"";
  ProgramRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
  pclose(pipe);
  const std::size_t at = run.output.rfind("status=");
  if (at != std::string::npos) run.status = std::stoi(run.output.substr(at + 7));
  return run;
}

TEST(StartOptions, HelpAndBadOptionsEndTheProgramWithItsUsage) {
  for (const char* arguments : {"--help", "--no-such-option"}) {
    const ProgramRun run = RunEditor(arguments);
    EXPECT_NE(run.status, 124) << arguments << ": the editor opened instead of ending";
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_NE(run.output.find("Usage"), std::string::npos) << arguments << ": " << run.output;
  }
}

}  // namespace
