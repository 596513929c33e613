#include "core/file_io.h"
#include "core/message_text.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

mode_t Mode(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

ino_t Inode(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

constexpr uid_t kNobody = 65534;

// Runs `body` as a user whom permissions bind: in a child process as "nobody" when the tests run
// as root (as in CI), else in this process. Returns the body's result, or -1 when no such user
// can be had.
int AsUserBoundByPermissions(const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(255);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

class FileIoTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
  std::vector<std::string> Entries() const { return FolderEntries(folder); }
  ReplaceResult Replace(const fs::path& path, const Bytes& bytes, FlushToDisk flush = FlushToDisk::Yes) {
    return ReplaceFile(path.string(), bytes.data(), bytes.size(), &error, flush);
  }

  ScratchFolder scratch;
  const fs::path folder = scratch.path();
  std::string error;
};

struct ModeCase {
  const char* name;
  mode_t before;  // 0: no file before
  mode_t after;
};

class ReplaceModeTest : public FileIoTest, public testing::WithParamInterface<ModeCase> {};

// With and without waiting for the disk: the two put the new file in place in different ways.
TEST_P(ReplaceModeTest, KeepsThePermissionBitsButNeverSetuidOrSetgid) {
  const fs::path path = folder / "out.bin";
  for (const FlushToDisk flush : {FlushToDisk::Yes, FlushToDisk::No}) {
    SCOPED_TRACE(flush == FlushToDisk::Yes ? "flushed" : "not flushed");
    fs::remove(path);
    const mode_t mask = ::umask(022);
    if (GetParam().before != 0) {
      Write(path, Bytes(5000, 1));
      ASSERT_EQ(::chmod(path.c_str(), GetParam().before), 0);
    }
    const Bytes bytes(408, 2);
    EXPECT_EQ(Replace(path, bytes, flush), ReplaceResult::Written) << error;
    ::umask(mask);
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(Mode(path), GetParam().after);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.bin"});  // no temporary or old file left
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplaceModeTest,
    testing::Values(ModeCase{"NewFileTakesTheUmask", 0, 0644}, ModeCase{"Private", 0600, 0600}, ModeCase{"Shared", 0664, 0664},
                    ModeCase{"SetuidAndSetgidDropped", 06755, 0755}, ModeCase{"StickyDropped", 01640, 0640}),
    [](const testing::TestParamInfo<ModeCase>& row) { return std::string(row.param.name); });

TEST_F(FileIoTest, ALinkIsWrittenThroughToItsTarget) {
  fs::create_directory(folder / "real");
  Write(folder / "real" / "level.mirk", Bytes(10, 1));
  fs::create_symlink("real/level.mirk", folder / "link.mirk");
  fs::create_symlink("real/new.mirk", folder / "dangling.mirk");
  const Bytes bytes(408, 3);

  EXPECT_EQ(Replace(folder / "link.mirk", bytes, FlushToDisk::No), ReplaceResult::Written) << error;
  EXPECT_EQ(Replace(folder / "dangling.mirk", bytes), ReplaceResult::Written) << error;

  for (const char* link : {"link.mirk", "dangling.mirk"}) {
    EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    EXPECT_EQ(Read(folder / link), bytes) << link;
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.mirk", "link.mirk", "real"}));
  EXPECT_EQ(FolderEntries((folder / "real").string()), (std::vector<std::string>{"level.mirk", "new.mirk"}));
}

TEST_F(FileIoTest, ANameOfTheLongestLengthIsWritten) {
  const fs::path path = folder / std::string(255, 'n');
  EXPECT_EQ(Replace(path, Bytes(408, 4)), ReplaceResult::Written) << error;
  EXPECT_EQ(Read(path), Bytes(408, 4));
}

TEST_F(FileIoTest, NothingIsTouchedWhereNoFileCanBeMade) {
  fs::create_directory(folder / "Level 2.mirk");
  fs::create_symlink("Level 2.mirk", folder / "link to a folder");
  for (const char* name : {"Levels/Level 1.mirk", "Level 2.mirk", "link to a folder"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Replace(folder / name, Bytes(408, 5)), ReplaceResult::CannotCreate);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(fs::is_empty(folder / "Level 2.mirk"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Level 2.mirk", "link to a folder"}));
}

TEST_F(FileIoTest, APreparedReplacementThatIsNotCommittedLeavesNothing) {
  Write(folder / "keep.mirk", Bytes(10, 6));
  {
    FileReplacement replacement;
    const Bytes bytes(408, 7);
    ASSERT_EQ(replacement.Prepare((folder / "keep.mirk").string(), bytes.data(), bytes.size(), &error),
              ReplaceResult::Written);
    EXPECT_EQ(Entries().size(), 2u);  // the new file waits under its temporary name
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.mirk"});
  EXPECT_EQ(Read(folder / "keep.mirk"), Bytes(10, 6));
}

// In a folder the user may not write, the user's own writable file is rewritten in place; a file
// the user may not write either is left alone.
TEST_F(FileIoTest, AFolderThatTakesNoNewFileFallsBackToWritingInPlace) {
  const fs::path writable = folder / "writable.mirk";
  const fs::path readOnly = folder / "read-only.mirk";
  Write(writable, Bytes(5000, 8));
  Write(readOnly, Bytes(10, 8));
  ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const ino_t inode = Inode(writable);

  const Bytes bytes(408, 9);
  const int inPlace = AsUserBoundByPermissions([&] {
    std::string fault;
    return static_cast<int>(ReplaceFile(writable.string(), bytes.data(), bytes.size(), &fault));
  });
  const int refused = AsUserBoundByPermissions([&] {
    std::string fault;
    return static_cast<int>(ReplaceFile(readOnly.string(), bytes.data(), bytes.size(), &fault));
  });
  if (inPlace < 0) GTEST_SKIP() << "no user whom file permissions bind";

  EXPECT_EQ(inPlace, static_cast<int>(ReplaceResult::Written));
  EXPECT_EQ(Read(writable), bytes);  // cut to the new length
  EXPECT_EQ(Inode(writable), inode);
  EXPECT_EQ(refused, static_cast<int>(ReplaceResult::CannotCreate));
  EXPECT_EQ(Read(readOnly), Bytes(10, 8));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"read-only.mirk", "writable.mirk"}));
}

// A tmpfs of `bytes` mounted on `path` for one test, where the system lets the tests mount one
// (as root, in CI); unmounted when the object goes.
class SmallFileSystem {
 public:
  SmallFileSystem(const fs::path& path, std::size_t bytes) : path_(path) {
    fs::create_directory(path);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Fills the file system with a file of root's until only about `left` bytes are free.
  void FillLeaving(std::size_t left) {
    const fs::path filler = path_ / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::vector<char> block(4096, 0);
      while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    fs::resize_file(filler, fs::file_size(filler) - std::min<std::uintmax_t>(left, fs::file_size(filler)));
  }

 private:
  fs::path path_;
  bool mounted_ = false;
};

// A rewrite in place that fails part-way puts the old bytes back: a ROM of another user's in a
// folder that user may not write, replaced by a longer image, on a full disk and past a
// file-size limit (ulimit -f), as any program that replaces files would.
TEST_F(FileIoTest, ARewriteInPlaceThatFailsPartWayLeavesTheFileAsItWas) {
  const Bytes old = [] {
    Bytes bytes(24592);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
  }();
  const Bytes longer(40976, 0xA5);
  SmallFileSystem small(folder / "small", 64 * 1024);
  const struct {
    const char* name;
    fs::path rom;
    rlim_t fileSizeLimit;
    const char* reason;
  } cases[] = {{"FullDisk", folder / "small" / "rom.nes", RLIM_INFINITY, "(No space left on device)"},
               {"FileSizeLimit", folder / "rom.nes", 32768, "(File too large)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fileSizeLimit == RLIM_INFINITY && !small.mounted()) {
      std::printf("no tmpfs can be mounted here: the full disk is not tried\n");
      continue;
    }
    Write(c.rom, old);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(c.rom.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(c.rom.c_str(), 0644), 0);
    if (c.fileSizeLimit == RLIM_INFINITY) small.FillLeaving(8192);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const ino_t inode = Inode(c.rom);

    const int outcome = AsUserBoundByPermissions([&] {
      IgnoreFileSizeSignal();
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      if (c.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      std::string fault;
      const ReplaceResult result = ReplaceFile(c.rom.string(), longer.data(), longer.size(), &fault);
      if (result != ReplaceResult::CannotWrite) return 4 + static_cast<int>(result);
      return fault == std::string("cannot write ") + c.reason ? 0 : 2;
    });
    if (outcome < 0) GTEST_SKIP() << "no user whom file permissions bind";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Read(c.rom), old);
    EXPECT_EQ(Inode(c.rom), inode);
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"rom.nes", "small"}));
}

// Another user's file that everyone may write, in a sticky folder such as /tmp: the folder takes
// a new file, but it may not be renamed over that one.
TEST_F(FileIoTest, AnotherUsersWritableFileInAStickyFolderIsRewrittenInPlace) {
  const fs::path shared = folder / "shared.png";
  Write(shared, Bytes(5000, 1));
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  const ino_t inode = Inode(shared);
  const Bytes bytes(300, 2);
  const int result = AsUserBoundByPermissions([&] {
    std::string fault;
    return static_cast<int>(ReplaceFile(shared.string(), bytes.data(), bytes.size(), &fault));
  });
  if (result < 0) GTEST_SKIP() << "no user whom file permissions bind";
  EXPECT_EQ(result, static_cast<int>(ReplaceResult::Written));
  EXPECT_EQ(Read(shared), bytes);
  EXPECT_EQ(Inode(shared), inode);
  EXPECT_EQ(Entries(), std::vector<std::string>{"shared.png"});
}

// Links in a sticky folder that everyone may write (as /tmp) are judged as the system's
// fs.protected_symlinks judges them, whether or not it is switched on: another user's link there
// is not followed, so the file it names stays as it was; the writer's own link, one of the
// folder's owner, or one in a folder that is not sticky is written through.
TEST_F(FileIoTest, AnotherUsersLinkInAStickyFolderIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link as another user";
  const fs::path shared = folder / "shared", victim = folder / "private.nes", link = shared / "out.nes";
  fs::create_directory(shared);
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"AnotherUsersLink", 01777, 0, kNobody, false},
      {"OwnLink", 01777, kNobody, 0, true},
      {"TheFolderOwnersLink", 01777, kNobody, kNobody, true},
      {"NotSticky", 0777, 0, kNobody, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(victim, Bytes(100, 7));
    fs::remove(link);
    fs::create_symlink("../private.nes", link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    error.clear();
    EXPECT_EQ(Replace(link, Bytes(408, 1)), c.followed ? ReplaceResult::Written : ReplaceResult::CannotCreate);
    EXPECT_EQ(Read(victim), c.followed ? Bytes(408, 1) : Bytes(100, 7));
    EXPECT_EQ(error, c.followed ? "" : "cannot write (it is another user's link in a shared folder)");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FolderEntries(shared.string()), std::vector<std::string>{"out.nes"});
  }
}

// A killed writer leaves its temporary file behind: the next write into the folder removes such
// files of ours by their name and age, and nothing else.
TEST_F(FileIoTest, OurStaleTemporaryFilesGoAtTheNextWriteThere) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const std::vector<std::string> stale{".mirk-0badf00d.tmp", ".mirk-12345678.tmp"};
  const std::vector<std::string> kept{".mirk-0badf00e.tmp", ".mirk-notours.tmp", ".mirk-12345678.tmp.keep", "x.tmp"};
  for (const std::string& name : stale) Write(folder / name, Bytes(3, 1));
  for (const std::string& name : kept) Write(folder / name, Bytes(3, 1));
  fs::create_directory(folder / ".mirk-aaaaaaaa.tmp");  // not a file of ours
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != ".mirk-0badf00e.tmp") fs::last_write_time(entry.path(), old);  // just written
  }
  if (::geteuid() == 0) {  // another user's file of our name
    Write(folder / ".mirk-bbbbbbbb.tmp", Bytes(3, 1));
    fs::last_write_time(folder / ".mirk-bbbbbbbb.tmp", old);
    ASSERT_EQ(::chown((folder / ".mirk-bbbbbbbb.tmp").c_str(), kNobody, kNobody), 0);
  }

  EXPECT_EQ(Replace(folder / "out.bin", Bytes(10, 2)), ReplaceResult::Written) << error;

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".mirk-aaaaaaaa.tmp", "out.bin"});
  if (::geteuid() == 0) expected.push_back(".mirk-bbbbbbbb.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// /dev/stdout in a pipeline names the pipe through a link of /proc that names no path.
TEST_F(FileIoTest, AnOutputThatIsAPipeIsCalledOne) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
  EXPECT_EQ(Replace(path, Bytes(10, 1)), ReplaceResult::CannotCreate);
  EXPECT_EQ(error, "cannot write (it is a pipe)");
  ::close(ends[0]);
  ::close(ends[1]);
}

// Opening never waits (a named pipe without a writer would block for ever) and takes only
// regular files; /proc reports a size of 0 for files that hold text.
TEST_F(FileIoTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  const struct {
    std::string path;
    const char* error;  // nullptr: read
  } cases[] = {{(folder / "pipe").string(), "cannot read (it is a pipe)"},
               {folder.string(), "cannot read (it is a folder)"},
               {"/dev/null", "cannot read (it is a device)"},
               {(folder / "missing").string(), "cannot open (No such file or directory)"},
               {"/proc/self/status", nullptr}};
  ::alarm(20);  // a hang ends the test program instead of the whole run
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Bytes bytes;
    error.clear();
    const ReadResult result = ReadWholeFile(c.path, 1 << 20, &bytes, &error);
    if (c.error == nullptr) {
      EXPECT_EQ(result, ReadResult::Ok) << error;
      EXPECT_FALSE(bytes.empty());
    } else {
      EXPECT_EQ(result, ReadResult::Failed);
      EXPECT_EQ(error, c.error);
    }
  }
  ::alarm(0);
}

TEST_F(FileIoTest, ReadsAreBounded) {
  Write(folder / "ten", Bytes(10, 1));
  Bytes bytes;
  EXPECT_EQ(ReadWholeFile((folder / "ten").string(), 10, &bytes, &error), ReadResult::Ok);
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_EQ(ReadWholeFile((folder / "ten").string(), 9, &bytes, &error), ReadResult::TooLarge);
  EXPECT_EQ(error, "larger than 9 bytes");
  EXPECT_TRUE(ReadFilePrefix((folder / "ten").string(), 4, &bytes, &error));
  EXPECT_EQ(bytes, Bytes(4, 1));
  EXPECT_TRUE(ReadFilePrefix((folder / "ten").string(), 408, &bytes, &error));
  EXPECT_EQ(bytes.size(), 10u);
}

TEST(EscapeForMessage, KeepsEveryNameOnOneLine) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {{"Level 7.mirk", "Level 7.mirk"},
               {"r\xC3\xB6m.nes", "r\xC3\xB6m.nes"},
               {"a\nmirk: forged", "a\\nmirk: forged"},
               {"tab\there\r", "tab\\there\\r"},
               {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
               {"back\\slash", "back\\\\slash"}};
  for (const auto& c : cases) EXPECT_EQ(EscapeForMessage(c.name), c.shown);
}

}  // namespace
