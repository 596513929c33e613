/*
 * Exchanges small text files with an emulator script through one folder. MakePrivateFolder creates
 * the folder, WriteBridgeRequest puts a request there, ReadBridgeAnswer matches the answer file
 * against that same request, and HeartbeatAge works from a file's modification time. RomDataMd5
 * computes the kind of hash that a request carries and a "loaded" answer must repeat. No state is
 * kept here, so the caller holds the folder and the request between calls.
 */
#include "editor/bridge_files.h"

#include <nettle/md5.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/file_io.h"
#include "core/path_names.h"

namespace {

constexpr std::size_t kInesHeaderSize = 16;
constexpr std::size_t kTrainerSize = 512;
constexpr uint8_t kTrainerFlag = 0x04;  // header byte 6
constexpr std::size_t kPrgBankSize = 16384;
constexpr std::size_t kChrBankSize = 8192;
constexpr std::size_t kRomSizeLimit = 8 * 1024 * 1024;  // beyond any iNES 1.0 image
constexpr std::size_t kAnswerLimit = 4096;

const char kRequestName[] = "request";
const char kAnswerName[] = "answer";
const char kHeartbeatName[] = "heartbeat";

std::string Hex(const uint8_t* bytes, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    // High half first, so the byte 0xA3 becomes "a3".
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

bool IsFolder(const char* path) {
  struct stat info;
  // Null, empty and relative paths fail before stat is asked, so an unset variable counts as no
  // folder.
  return path != nullptr && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// $XDG_RUNTIME_DIR as the XDG rules describe it: the user's own folder that only the user may
// enter (0700). Anything else could let another user swap the bridge's folder.
bool IsOwnPrivateFolder(const char* path) {
  struct stat info;
  return IsFolder(path) && ::stat(path, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

bool RomDataMd5(const std::string& path, std::string* md5, std::string* error) {
  std::vector<uint8_t> image;
  if (ReadWholeFile(path, kRomSizeLimit, &image, error) != ReadResult::Ok) return false;
  if (image.size() < kInesHeaderSize) {
    *error = "it is too short for a ROM";
    return false;
  }
  std::size_t start = kInesHeaderSize;
  // A trainer lies between the header and the banks: the data then starts at 16 + 512 = 528.
  if (image[6] & kTrainerFlag) start += kTrainerSize;
  const std::size_t wanted = image[4] * kPrgBankSize + image[5] * kChrBankSize;
  // Bytes after the counted banks are left out, and a file shorter than its header says is hashed
  // as far as it goes. With 2 PRG banks and 1 CHR bank, wanted is 2 * 16384 + 8192 = 40960.
  const std::size_t end = std::min(image.size(), start + wanted);
  struct md5_ctx context;
  md5_init(&context);
  if (end > start) md5_update(&context, end - start, image.data() + start);
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);
  *md5 = Hex(digest, MD5_DIGEST_SIZE);
  return true;
}

bool MakePrivateFolder(std::string* folder, std::string* error) {
  const char* base = std::getenv("XDG_RUNTIME_DIR");
  if (!IsOwnPrivateFolder(base)) base = std::getenv("TMPDIR");
  // Tests whichever base was chosen above. TMPDIR has to be an absolute path to a folder, but its
  // owner and mode are not looked at.
  if (!IsFolder(base)) base = "/tmp";
  std::string pattern = PathIn(base, "mirktoller-XXXXXX");
  // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
  if (::mkdtemp(&pattern[0]) == nullptr) {  // made with mode 0700
    *error = std::string("cannot make a folder in ") + base + " (" + std::strerror(errno) + ")";
    return false;
  }
  *folder = pattern;
  return true;
}

void RemoveFolderTree(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);  // a link is removed, never followed
}

std::string BridgeRequestText(const BridgeRequest& request) {
  std::ostringstream text;
  text << "seq " << request.seq << "\nlevel " << request.level << "\nsize " << request.size << "\nmd5 "
       << request.md5 << "\npath " << request.path << "\n";
  return text.str();
}

bool WriteBridgeRequest(const std::string& folder, const BridgeRequest& request, std::string* error) {
  const std::string text = BridgeRequestText(request);
  return ReplaceFile(PathIn(folder, kRequestName), reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                     error, FlushToDisk::No) == ReplaceResult::Written;
}

BridgeAnswer ReadBridgeAnswer(const std::string& folder, const BridgeRequest& request, std::string* reason) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A missing or unreadable answer file just means None, so its error text is dropped and the
  // caller can ask again later.
  if (!ReadFilePrefix(PathIn(folder, kAnswerName), kAnswerLimit, &bytes, &error)) return BridgeAnswer::None;
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  std::string seqLine, outcome;
  if (!std::getline(lines, seqLine) || !std::getline(lines, outcome)) return BridgeAnswer::None;
  // An answer left from an earlier request has another number: for request 3, "seq 2" gives None.
  if (seqLine != "seq " + std::to_string(request.seq)) return BridgeAnswer::None;
  if (outcome == "md5 " + request.md5) return BridgeAnswer::Loaded;
  if (outcome == "loading") return BridgeAnswer::Loading;
  const std::string refused = "refused ";
  if (outcome.compare(0, refused.size(), refused) == 0) {
    *reason = outcome.substr(refused.size());
    return BridgeAnswer::Refused;
  }
  return BridgeAnswer::None;
}

double HeartbeatAge(const std::string& folder) {
  struct stat info;
  if (::stat(PathIn(folder, kHeartbeatName).c_str(), &info) != 0) return -1;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The nanosecond part may be negative and the sum still comes out right: 10.2 s minus 8.7 s is 2
  // - 0.5 = 1.5. File times are wall clock times, hence CLOCK_REALTIME.
  return static_cast<double>(now.tv_sec - info.st_mtim.tv_sec) +
         static_cast<double>(now.tv_nsec - info.st_mtim.tv_nsec) / 1e9;
}
