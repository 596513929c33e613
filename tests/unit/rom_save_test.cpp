// The one save of both front ends: its checks come before the backup, its failures carry the
// system's reason, two writers are kept apart by the ROM's lock, and its messages.
#include "rom/rom_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/support/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test starts from its own 1,000-byte ROM of 0xAA in a scratch folder and from levels that
// have been reset, so the file can be compared with the original after a save.
class RomSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(rom, original);
    levels.Reset();
  }

  // A save whose backup step only counts its calls.
  RomSave Save() {
    // The step captures the fixture, so the save must not outlive the test. It reports success
    // every time, which leaves the count as its one effect.
    return RomSave(rom, [this](const std::string&, std::string*, std::string*) {
      ++backups;
      return true;
    });
  }

  // Must stay above rom: members are initialised in the order they are declared, and rom takes its
  // path from this folder.
  ScratchFolder scratch;
  const std::string rom = scratch.Path("game.nes");
  const Bytes original = Bytes(1000, 0xAA);
  LevelSet levels;
  int backups = 0;
};

TEST_F(RomSaveTest, WritesTheStreamAfterOneBackup) {
  RomSave save = Save();
  // The region runs from byte 100 to 600, inside the 1,000-byte file, and its 500 bytes hold 4,000
  // bits.
  const SaveOutcome outcome = save.SaveLevels(levels, 500, 100);
  ASSERT_TRUE(outcome.Saved()) << DescribeSave(outcome).line;
  EXPECT_EQ(outcome.file, rom);
  // 50 levels of 65 bits each: 14 empty rows of 3 bits and 23 bits for the sprites.
  EXPECT_EQ(outcome.bits, 3250);
  EXPECT_EQ(backups, 1);
  const Bytes now = ReadFileBytes(rom);
  EXPECT_NE(now, original);
  // The stream is written into the existing file, which neither grows nor shrinks.
  EXPECT_EQ(now.size(), original.size());
  EXPECT_EQ(DescribeSave(outcome).dialog, "");
}

// Every way the write can be known to fail is found before the backup is made: a failed save
// makes no backup, and so never pushes a real one out.
TEST_F(RomSaveTest, ASaveThatCannotHappenMakesNoBackup) {
  // make brings the freshly written ROM into the state the save has to refuse; rows that fail by
  // their numbers alone leave it as it is.
  struct Case {
    const char* name;
    std::function<void(const std::string& rom)> make;
    int32_t regionLength;
    int64_t offset;
    SaveStatus status;
  };
  // The levels take 3,250 bits. A region of 100 bytes holds 800, so the first row is too large;
  // 500 bytes are enough, but from offset 900 they would end at 1,400 in a file of 1,000.
  const Case cases[] = {
      {"too large for its region", [](const std::string&) {}, 100, 0, SaveStatus::TooLarge},
      {"region beyond the end", [](const std::string&) {}, 500, 900, SaveStatus::BeyondEnd},
      {"offset far beyond the end", [](const std::string&) {}, 500, 1 << 20, SaveStatus::BeyondEnd},
      {"a folder in its place",
       [](const std::string& path) {
         // A directory cannot be created where a file of that name still stands.
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       500, 0, SaveStatus::CannotOpen},
      {"missing", [](const std::string& path) { std::filesystem::remove(path); }, 500, 0, SaveStatus::CannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder row leaves a directory at this path, which the next row could not write a file
    // over.
    RemoveAll(rom);
    WriteFileBytes(rom, original);
    c.make(rom);
    // The counter belongs to the fixture and would otherwise carry over from row to row.
    backups = 0;
    RomSave save = Save();
    const SaveOutcome outcome = save.SaveLevels(levels, c.regionLength, c.offset);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(backups, 0);
    // The folder and missing rows leave no file to compare.
    if (std::filesystem::is_regular_file(rom)) {
      EXPECT_EQ(ReadFileBytes(rom), original);
    }
  }
}

TEST_F(RomSaveTest, ARefusedBackupWritesNothing) {
  RomSave save(rom, [](const std::string&, std::string* error, std::string* warning) {
    *error = "the disk is full";
    *warning = "ignored";
    // Returning false stops the save, and the error text becomes the outcome's reason; the warning
    // must not take its place.
    return false;
  });
  const SaveOutcome outcome = save.WriteBytes(5, original.data(), 3, kTestLevelBytePart);
  EXPECT_EQ(outcome.status, SaveStatus::NoBackup);
  EXPECT_EQ(outcome.reason, "the disk is full");
  EXPECT_EQ(ReadFileBytes(rom), original);
}

// With a file-size limit the write fails part-way: what reached the file is put back, and the
// outcome names the system's reason.
TEST_F(RomSaveTest, AFailedWriteCarriesTheSystemsReason) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const Bytes twenty(20, 0x55);
  // The size limit and the signal setting hold for a whole process, so a child takes them on and
  // the test program keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    // By default SIGXFSZ kills the process. Ignored, it lets the write return an error that the
    // save can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Of the 20 bytes written at offset 100, the first 10 fit below the limit of 110 and the rest
    // fail. Putting those 10 back stays within the limit.
    const rlimit limit{110, 110};
    // The exit code tells the parent what happened: 2 for no limit, 3 for no text sent, 1 for
    // another outcome, 0 for the expected one. _exit also skips the exit handlers inherited from
    // the test program.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    // Built without a backup step, so the write itself is the step that fails.
    RomSave save(rom);
    const SaveOutcome outcome = save.WriteBytes(100, twenty.data(), twenty.size(), kLevelDataPart);
    const std::string text = DescribeSave(outcome).line;
    if (::write(pipeEnds[1], text.data(), text.size()) < 0) ::_exit(3);
    ::_exit(outcome.status == SaveStatus::WriteFailed ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[256];
  // The loop ends when read returns 0, which needs every write end closed; that is why the parent
  // closes its copy first. Reading before waiting also keeps the child from blocking on a full
  // pipe.
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  EXPECT_EQ(said, "Unable to write to ROM. (File too large)");
  EXPECT_EQ(ReadFileBytes(rom), original);
}

// A lock held by another writer for longer than the wait refuses the save; one released while
// the save waits lets it through; while the save holds the lock itself, its own writes go through.
TEST_F(RomSaveTest, AnotherWritersLockRefusesTheSave) {
  // A flock lock belongs to the open file description, so this second open stands in for another
  // program although it is in the same process. Read-only access is enough for an exclusive lock.
  const int other = ::open(rom.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  RomSave save = Save();
  EXPECT_EQ(save.Lock(std::chrono::milliseconds(50)).status, SaveStatus::Busy);
  // The save tries for the lock itself after the failed Lock, and gives up before it reaches the
  // backup step.
  const SaveOutcome outcome = save.SaveLevels(levels, 500, 100);
  EXPECT_EQ(outcome.status, SaveStatus::Busy);
  EXPECT_EQ(backups, 0);
  EXPECT_EQ(ReadFileBytes(rom), original);
  EXPECT_EQ(DescribeSave(outcome).line,
            "Another program is writing the ROM. Try again when it has finished. The ROM file was not changed.");

  // Closing the only descriptor of that description releases the lock, here while the save below
  // is expected to be waiting.
  std::thread writer([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(other);
  });
  const SaveOutcome waited = save.Lock(std::chrono::seconds(60));  // far longer than the writer takes
  // Joined before the assertion: a failed ASSERT returns at once, and destroying a thread that is
  // still joinable ends the program.
  writer.join();
  ASSERT_TRUE(waited.Saved());
  // These writes must work under the lock already taken; a lock through a separate open would be
  // refused, as the second one below is.
  EXPECT_TRUE(save.SaveLevels(levels, 500, 100).Saved());
  EXPECT_TRUE(save.WriteBytes(5, original.data(), 1, kTestLevelBytePart).Saved());
  // With no time to wait, Busy shows that the two saves did not let go of the lock.
  RomLock second;
  EXPECT_EQ(second.Take(rom, std::chrono::milliseconds(0)), RomLock::Result::Busy) << "held until the save goes";
}

TEST(SaveMessages, TheEditorsTextsWithTheReasonAndMirksLine) {
  struct Case {
    SaveStatus status;
    const char* reason;
    const char* dialog;
    const char* line;
  };
  // The dialog text has line breaks and puts the system's reason after the quoted file name, while
  // the line has the reason in brackets. A missing backup differs: its line opens with the reason
  // and mentions the option for writing without one.
  const Case cases[] = {
      {SaveStatus::TooLarge, "",
       "Maps cannot be compressed to a small enough size.\nMaps compress to 3313 bits.\nMaximum is 3312 bits.",
       "Maps cannot be compressed to a small enough size. Maps compress to 3313 bits. Maximum is 3312 bits."},
      {SaveStatus::CannotOpen, "Permission denied",
       "Unable to open ROM for writing.\nMake sure ROM is not marked as read-only.\n\n\"r.nes\": Permission denied.",
       "Unable to open ROM for writing. Make sure ROM is not marked as read-only. (Permission denied)"},
      {SaveStatus::BeyondEnd, "",
       "The level data region lies beyond the end of the ROM file.\nThe ROM file was not changed.",
       "The level data region lies beyond the end of the ROM file. The ROM file was not changed."},
      {SaveStatus::NoBackup, "cannot create the backup folder",
       "Unable to back up the ROM before writing to it:\ncannot create the backup folder.\nThe ROM file was not changed.",
       "cannot create the backup folder; nothing was written (--no-backup writes without one)"},
      {SaveStatus::WriteFailed, "No space left on device",
       "Unable to write to ROM.\n\n\"r.nes\": No space left on device.",
       "Unable to write to ROM. (No space left on device)"},
  };
  for (const Case& c : cases) {
    SaveOutcome outcome;
    outcome.status = c.status;
    outcome.file = "r.nes";
    outcome.part = kLevelDataPart;
    outcome.reason = c.reason;
    // One bit over a budget of 3,312 bits, which is 414 bytes. Every row gets both numbers, but
    // just the too-large message shows them.
    outcome.bits = 3313;
    outcome.budget = 3312;
    const SaveMessage message = DescribeSave(outcome);
    EXPECT_EQ(message.dialog, c.dialog);
    EXPECT_EQ(message.line, c.line);
  }
}

}  // namespace
