#pragma once
// The corpus of bad inputs that both the editor (tests/gui/corpus_test.cpp) and mirk
// (tests/cli/corpus_test.cpp) must survive: one table of inputs, each with the outcome it must
// end in. Everything is generated here; nothing is downloaded. Toolkit-free and header-only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/level_set.h"
#include "rom/rom_offsets.h"
#include "tests/support/files.h"
#include "tests/support/level_sets.h"
#include "tests/support/rom_image.h"

namespace corpus {

// What the file (or text) of a row is.
enum class Role {
  Rom,          // the ROM, opened with the offsets of the row
  OffsetsFile,  // the editor's offsets file, when it opens the good corpus ROM
  OffsetsText,  // mirk's --offsets text (mirk reads no offsets file), with the good corpus ROM
  LevelFile,    // a level file imported into level 1 of the good corpus ROM
};

enum class Outcome {
  NotApplicable,   // the program has no such input
  Loaded,          // the ROM loads; what lies beyond the file's end reads as zeros
  Refused,         // refused with its message; nothing changes
  OffsetsFound,    // the ROM's entry is found and used (its values, or "Original" where unreadable)
  OffsetsIgnored,  // no usable entry for the ROM: it counts as new and the dialog offers "Original"
  Imported,        // a valid level, from the file's first 408 bytes padded with zeros
};

struct BadInput {
  std::string name;
  Role role;
  Outcome editor;
  Outcome mirk;
  RomOffsets offsets;     // the offsets the ROM is opened with (Rom), or must be found with
  std::string text;       // OffsetsText: mirk's --offsets argument
  std::string message;    // Refused: a part of the message that must be shown
  std::function<void(const std::string& path)> make;  // writes the input at path
};

inline void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

// The file name of the good ROM that offsets files and level files are tried with.
inline const char* kCorpusRomName = "corpus.nes";

// ---- files -------------------------------------------------------------------------------------

// Reads `size` bytes at `offset`; what lies beyond the file's end stays 0.
inline std::vector<uint8_t> ReadRegion(const std::string& path, int64_t offset, std::size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return bytes;
}

// What a file looks like from outside: size, modification time and the bytes of its first
// 16 MB (a sparse file of 4 GB is not read through). Two equal fingerprints: the file is unchanged.
struct Fingerprint {
  bool exists = false;
  bool folder = false;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t hash = 0;
  bool operator==(const Fingerprint& o) const {
    return exists == o.exists && folder == o.folder && size == o.size &&
           modifiedNs == o.modifiedNs && hash == o.hash;
  }
  bool operator!=(const Fingerprint& o) const { return !(*this == o); }
};

inline Fingerprint FingerprintOf(const std::string& path) {
  Fingerprint print;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return print;
  print.exists = true;
  print.folder = S_ISDIR(info.st_mode);
  print.size = info.st_size;
  print.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  if (!S_ISREG(info.st_mode)) return print;  // a folder, or a pipe that a read would wait on
  const std::size_t hashed = static_cast<std::size_t>(std::min<int64_t>(info.st_size, 16 << 20));
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (uint8_t byte : ReadRegion(path, 0, hashed)) hash = (hash ^ byte) * 1099511628211ull;
  print.hash = hash;
  return print;
}

// ---- generated content -------------------------------------------------------------------------

// A ROM image of `size` bytes laid out as `offsets` says: an iNES header, 50 levels made from
// `seed`, CHR and palette bytes of any value, test level number 1, random filler elsewhere.
inline std::vector<uint8_t> MakeRom(const RomOffsets& offsets, std::size_t size, uint32_t seed = 1) {
  auto levels = std::make_unique<LevelSet>();
  MakeFittingLevels(levels.get(), seed);
  return MakeRomImage(*levels, RandomBytes(640, seed + 1), RandomBytes(32, seed + 2), offsets,
                      RandomBytes(size, seed + 100));
}

// A ROM in the "Original" layout, exactly as long as its last region needs.
inline std::vector<uint8_t> MakeCorpusRom() {
  return MakeRom(kOriginalOffsets, static_cast<std::size_t>(kOriginalOffsets.Graphic) + 640);
}

// The levels a load must show: the decoded level data region, zeros beyond the file's end.
inline void ExpectedLevels(const std::string& path, const RomOffsets& offsets, LevelSet* levels) {
  const int32_t length = offsets.LevStop - offsets.LevStrt;
  // Fifty levels never span more than about 8 KB; more of a huge region is never read.
  const std::size_t needed = static_cast<std::size_t>(std::min<int32_t>(length, 1 << 16));
  std::vector<uint8_t> region = ReadRegion(path, offsets.LevStrt, needed);
  levels->Decode(region.data(), static_cast<int32_t>(region.size()));
}

// The level a level file must give, imported over `before`.
inline LevelRecord ExpectedImport(const std::string& path, const LevelRecord& before) {
  std::vector<uint8_t> bytes = ReadRegion(path, 0, kLevelFileSize);
  LevelRecord record = before;
  ImportLevelRecord(bytes.data(), bytes.size(), &record);
  return record;
}

// The fields of a level that carry meaning (free group slots do not).
inline bool SameLevel(const LevelRecord& a, const LevelRecord& b) {
  if (a.groupCount != b.groupCount || a.singleX != b.singleX || a.singleY != b.singleY) return false;
  for (int s = 0; s < a.groupCount && s < kMaxGroupSprites; ++s)
    if (a.groupX[s] != b.groupX[s] || a.groupY[s] != b.groupY[s]) return false;
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

inline bool SameLevels(const LevelSet& a, const LevelSet& b) {
  for (int l = 0; l < kLevelCount; ++l)
    if (!SameLevel(a.Level(l), b.Level(l))) return false;
  return true;
}

// ---- the table ---------------------------------------------------------------------------------

// The offsets as mirk's --offsets list, such as "2A88,400A,5610,38E,663".
inline std::string HexList(const RomOffsets& o) {
  std::string text;
  for (const OffsetField& field : kOffsetFields) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(o.*field.member));
    text += (text.empty() ? "" : ",") + std::string(hex);
  }
  return text;
}

// The offsets of such a list (fields that do not parse stay 0).
inline RomOffsets ParseHexList(const std::string& text) {
  RomOffsets offsets{};
  std::size_t start = 0;
  for (const OffsetField& field : kOffsetFields) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    ParseHexOffset(text.substr(start, comma - start), &(offsets.*field.member));
    start = comma + 1;
  }
  return offsets;
}

inline std::vector<BadInput> BadInputs() {
  using Make = std::function<void(const std::string&)>;
  std::vector<BadInput> rows;
  const RomOffsets original = kOriginalOffsets;
  const RomOffsets expanded = kExpandedOffsets;
  const Outcome none = Outcome::NotApplicable;
  auto rom = [&rows](std::string name, Outcome both, RomOffsets offsets, std::string message, Make make) {
    rows.push_back({std::move(name), Role::Rom, both, both, offsets, "", std::move(message), std::move(make)});
  };
  auto offsetsFile = [&](std::string name, Outcome editor, RomOffsets found, std::string message, Make make) {
    rows.push_back({std::move(name), Role::OffsetsFile, editor, none, found, "", std::move(message),
                    std::move(make)});
  };
  auto offsetsText = [&](std::string name, Outcome mirk, std::string text, std::string message) {
    rows.push_back({std::move(name), Role::OffsetsText, none, mirk, original, std::move(text),
                    std::move(message), [](const std::string&) {}});
  };
  auto levelFile = [&rows](std::string name, Outcome both, std::string message, Make make) {
    rows.push_back({std::move(name), Role::LevelFile, both, both, kOriginalOffsets, "",
                    std::move(message), std::move(make)});
  };

  // ROMs.
  rom("empty file", Outcome::Loaded, original, "", [](const std::string& p) { WriteFileBytes(p, {}); });
  rom("5 bytes", Outcome::Loaded, original, "",
      [](const std::string& p) { WriteFileBytes(p, {'N', 'E', 'S', 0x1A, 2}); });
  rom("a folder", Outcome::Refused, original, "folder",
      [](const std::string& p) { ::mkdir(p.c_str(), 0755); });
  rom("a missing file", Outcome::Refused, original, "No such file", [](const std::string&) {});
  // Opened, a named pipe would wait for a writer for ever.
  rom("a named pipe", Outcome::Refused, original, "it is a pipe",
      [](const std::string& p) { ::mkfifo(p.c_str(), 0644); });
  const struct {
    const char* name;
    int64_t at;
  } cuts[] = {
      {"palette start", original.Palette},        {"palette end", original.Palette + 32},
      {"test level number", original.TstLvlNum},  {"after test level number", original.TstLvlNum + 1},
      {"level data start", original.LevStrt},     {"inside level data", original.LevStrt + 700},
      {"level data stop", original.LevStop},      {"CHR start", original.Graphic},
      {"inside CHR", original.Graphic + 333},     {"CHR end", original.Graphic + 640},
  };
  for (const auto& cut : cuts) {
    const int64_t at = cut.at;
    rom(std::string("ROM cut at ") + cut.name, Outcome::Loaded, original, "",
        [at](const std::string& p) {
          std::vector<uint8_t> bytes = MakeCorpusRom();
          bytes.resize(static_cast<std::size_t>(at));
          WriteFileBytes(p, bytes);
        });
  }
  rom("4 GB sparse file", Outcome::Loaded, original, "", [](const std::string& p) {
    WriteFileBytes(p, MakeCorpusRom());
    if (::truncate(p.c_str(), int64_t{4} << 30) != 0) throw std::runtime_error("cannot truncate");
  });
  rom("4 GB sparse file, level data region of 2 GB", Outcome::Loaded,
      RomOffsets{expanded.LevStrt, 0x7FFFFFFF, expanded.Graphic, expanded.Palette, expanded.TstLvlNum},
      "", [](const std::string& p) {
        WriteFileBytes(p, MakeRom(kExpandedOffsets, static_cast<std::size_t>(kExpandedOffsets.Graphic) + 640));
        if (::truncate(p.c_str(), int64_t{4} << 30) != 0) throw std::runtime_error("cannot truncate");
      });
  rom("random bytes", Outcome::Loaded, original, "",
      [](const std::string& p) { WriteFileBytes(p, RandomBytes(40000, 77)); });
  rom("offsets far beyond the end", Outcome::Loaded,
      RomOffsets{0x70000000, 0x70001000, 0x7FFFF000, 0x7FFFFFF0, 0x7FFFFFFE}, "",
      [](const std::string& p) { WriteFileBytes(p, MakeCorpusRom()); });

  // The editor's offsets file, tried with the good ROM.
  offsetsFile("offsets file of random bytes", Outcome::OffsetsIgnored, original, "",
              [](const std::string& p) { WriteFileBytes(p, RandomBytes(65536, 5)); });
  offsetsFile("offsets file of garbage lines", Outcome::OffsetsIgnored, original, "",
              [](const std::string& p) {
                WriteFileText(p, std::string("[[[\n=\n==0_Name\n0_Name\n\\\n[0]\n0_Name=\"corpus.nes\n"
                                         "0_Name=corpus.nes\\\n\xff\xfe\x01\n") + std::string(3, '\0'));
              });
  offsetsFile("huge indexes", Outcome::OffsetsIgnored, original, "", [](const std::string& p) {
    WriteFileText(p, OffsetsFileEntry(999, "corpus.nes", kExpandedOffsets) + "4294967296_Name=corpus.nes\n" +
                     "99999999999999999999_Name=corpus.nes\n-1_Name=corpus.nes\n");
  });
  offsetsFile("duplicate names: the first wins", Outcome::OffsetsFound, expanded, "",
              [](const std::string& p) {
                WriteFileText(p, OffsetsFileEntry(0, "other.nes", kOriginalOffsets) +
                                 OffsetsFileEntry(1, "corpus.nes", kExpandedOffsets) +
                                 OffsetsFileEntry(2, "corpus.nes", kOriginalOffsets));
              });
  offsetsFile("values that are no numbers", Outcome::OffsetsFound, original, "",
              [](const std::string& p) {
                WriteFileText(p, "0_Name=corpus.nes\n0_LevStrt=99999999999999999999\n"
                             "0_LevStop=0x400A\n0_Graphic=\n0_Palette=abc\n0_TstLvlNum=1e3\n");
              });
  offsetsFile("a negative offset", Outcome::Refused, original, "negative",
              [](const std::string& p) {
                RomOffsets o = kOriginalOffsets;
                o.Palette = -1;
                WriteFileText(p, OffsetsFileEntry(0, "corpus.nes", o));
              });
  // Far larger than any offsets file the editor writes: left alone and not used.
  offsetsFile("lines of 10 MB", Outcome::OffsetsIgnored, original, "", [](const std::string& p) {
    const std::string line(10 << 20, 'x');
    WriteFileText(p, "#" + line + "\n" + line + "\n" + "0_Name=" + line + "\n" +
                     OffsetsFileEntry(1, "corpus.nes", kExpandedOffsets));
  });

  // mirk's offsets text, with the good ROM.
  offsetsText("--offsets of garbage", Outcome::Refused, "\x01zz,\xff,,-,0x", "not a hexadecimal");
  offsetsText("--offsets beyond 32 bits", Outcome::Refused, "2A88,400A,5610,80000000,663", "32 bits");
  offsetsText("--offsets negative", Outcome::Refused, "2A88,400A,-1,38E,663", "negative");
  // One argument of a command line is limited to 128 KB.
  offsetsText("--offsets of 100 KB", Outcome::Refused, std::string(100000, '7') + ",400A,5610,38E,663",
              "32 bits");
  offsetsText("--offsets reversed region", Outcome::Loaded, "2A88,10,5610,38E,663", "");

  // Level files, imported into level 1 of the good ROM.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{407}, std::size_t{409},
                           std::size_t{10000000}}) {
    levelFile("level file of " + std::to_string(size) + " bytes", Outcome::Imported, "",
              [size](const std::string& p) { WriteFileBytes(p, RandomBytes(size, 9)); });
  }
  levelFile("level file that is a folder", Outcome::Refused, "it is a folder",
            [](const std::string& p) { ::mkdir(p.c_str(), 0755); });
  levelFile("level file that is a named pipe", Outcome::Refused, "it is a pipe",
            [](const std::string& p) { ::mkfifo(p.c_str(), 0644); });
  return rows;
}

// The rows a program has an input for: RowsFor(&BadInput::editor) or RowsFor(&BadInput::mirk).
inline std::vector<BadInput> RowsFor(Outcome BadInput::*program) {
  std::vector<BadInput> rows;
  for (BadInput& row : BadInputs())
    if (row.*program != Outcome::NotApplicable) rows.push_back(std::move(row));
  return rows;
}

// A row's name as a test name: letters and digits, everything else '_'.
inline std::string RowName(const testing::TestParamInfo<BadInput>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace corpus
