// mirk decode and mirk encode: level data regions to level set files and back.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/commands.h"
#include "core/file_io.h"
#include "level/level_check.h"
#include "level/level_set.h"

namespace {

// The largest region or --length taken: far beyond any level data region of a ROM.
constexpr std::size_t kMaxRegionBytes = 16u << 20;

// The region is decoded as it stands, whatever its length up to kMaxRegionBytes, and the 50
// records are written out as one block.
int RunDecode(ParsedArguments& parsed) {
  if (parsed.positional.size() != 2) return ReportUsageError("decode takes REGION_FILE and LEVELS_FILE");
  const std::string& regionPath = parsed.positional[0];
  const std::string& levelsPath = parsed.positional[1];
  // Checked before anything is read, so that a mistyped command line cannot replace the region
  // with its own decoded levels.
  if (int status = RefuseInputAsOutput(levelsPath, {regionPath})) return status;

  std::vector<uint8_t> region;
  std::string error;
  if (ReadWholeFile(regionPath, kMaxRegionBytes, &region, &error) != ReadResult::Ok)
    return ReportFailure(regionPath, error);
  // The records alone take 20450 bytes, so the set lives on the heap rather than the stack.
  auto levels = std::make_unique<LevelSet>();
  levels->Decode(region.data(), static_cast<int32_t>(region.size()));
  return WriteOutputFile(levelsPath, levels->Record(0), kLevelSetSize);
}

// Reads a level set file and checks every record the way the editor's rules keep them.
int ReadLevelSet(const std::string& path, LevelSet* levels) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The limit is the exact size of a set, so a longer file ends as TooLarge and the size test
  // below only has to catch shorter ones.
  switch (ReadWholeFile(path, kLevelSetSize, &bytes, &error)) {
    case ReadResult::Failed:
      return ReportFailure(path, error);
    case ReadResult::TooLarge:
      return ReportFailure(path, "not a level set: larger than 20450 bytes");
    case ReadResult::Ok:
      break;
  }
  if (bytes.size() != kLevelSetSize)
    return ReportFailure(path, "not a level set: " + std::to_string(bytes.size()) + " bytes instead of 20450");
  // The records lie one after another from Record(0), so a single copy fills all of them; this
  // needs the exact size checked above.
  std::memcpy(levels->Record(0), bytes.data(), kLevelSetSize);
  for (int level = 0; level < kLevelCount; ++level) {
    // Stops at the first faulty record. The message counts levels from 1: index 6 is reported as
    // level 7.
    const std::string fault = DescribeRecordFault(levels->Level(level));
    if (!fault.empty()) return ReportFailure(path, "level " + std::to_string(level + 1) + ": " + fault);
  }
  return kExitOk;
}

// Checks the options, the paths and then every record before the first pass, so a faulty level set
// prints no totals.
int RunEncode(ParsedArguments& parsed) {
  if (parsed.positional.size() != 2) return ReportUsageError("encode takes LEVELS_FILE and REGION_FILE");
  long long passes = 1;
  if (parsed.options.count("--passes") != 0 && !ParseCount(parsed.options["--passes"], 1, 1000000, &passes))
    return ReportUsageError("--passes takes a whole number from 1 to 1000000");
  // -1 stands for no --length, since 0 is a length the option accepts.
  long long length = -1;
  if (parsed.options.count("--length") != 0 &&
      !ParseCount(parsed.options["--length"], 0, static_cast<long long>(kMaxRegionBytes), &length))
    return ReportUsageError("--length takes a whole number of bytes from 0 to " + std::to_string(kMaxRegionBytes));
  const std::string& levelsPath = parsed.positional[0];
  const std::string& regionPath = parsed.positional[1];
  if (int status = RefuseInputAsOutput(regionPath, {levelsPath})) return status;

  auto levels = std::make_unique<LevelSet>();
  if (ReadLevelSet(levelsPath, levels.get()) != kExitOk) return kExitFailure;

  // Every pass encodes the same set, which each pass changes (hidden tiles), so the totals of
  // later passes may differ from the first; only the last pass's stream is written.
  for (long long pass = 1; pass < passes; ++pass) std::printf("%d\n", levels->Encode(nullptr, 0));
  // The buffer has at least kLongestStreamBytes even when --length is small, so that the bits
  // needed can be compared with the length afterwards. The zeros it starts with become the
  // padding.
  std::vector<uint8_t> stream(static_cast<std::size_t>(std::max<long long>(length, kLongestStreamBytes)), 0);
  const int32_t bits = levels->Encode(stream.data(), static_cast<int32_t>(stream.size()));
  std::printf("%d\n", bits);

  // Rounds up to whole bytes: 16 bits need 2 bytes, 17 bits need 3.
  const std::size_t needed = (static_cast<std::size_t>(bits) + 7) / 8;
  // With --length 2 a stream of 17 bits is refused, as 2 bytes hold 16. The totals are already
  // printed by then, but no file is written.
  if (length >= 0 && needed > static_cast<std::size_t>(length))
    return ReportFailure(regionPath, "the stream needs " + std::to_string(bits) + " bits, " + std::to_string(length) +
                                         " bytes hold only " + std::to_string(length * 8));
  // The buffer is never shorter than length, so this only cuts it down and keeps the zeros that
  // follow the stream.
  stream.resize(length >= 0 ? static_cast<std::size_t>(length) : needed);
  return WriteOutputFile(regionPath, stream.data(), stream.size());
}

}  // namespace

const Command kDecodeCommand = {
    "decode", "decode a level data region into a level set file",
    "Usage: mirk decode REGION_FILE LEVELS_FILE\n"
    "\n"
    "Decodes the bytes of REGION_FILE as a level data region and writes the 50 levels to\n"
    "LEVELS_FILE as a level set: 50 records of 409 bytes, 20450 bytes in all.\n",
    {{}, {}},
    RunDecode};

const Command kEncodeCommand = {
    "encode", "encode a level set file into a level data region",
    "Usage: mirk encode LEVELS_FILE REGION_FILE [--passes K] [--length N]\n"
    "\n"
    "Encodes the level set in LEVELS_FILE (20450 bytes) K times (default 1) on the same levels,\n"
    "as successive saves in the editor would, and prints each pass's total in bits on its own\n"
    "line. Writes the last pass's stream to REGION_FILE, zero-padded to N bytes (default: the\n"
    "bytes the stream needs). Fails without writing when N bytes cannot hold the stream.\n",
    {{"--passes", "--length"}, {}},
    RunEncode};
