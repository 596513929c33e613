#include "document/level_document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/file_io.h"
#include "core/path_names.h"
#include "core/rom_backup.h"
#include "core/same_file.h"
#include "level/level_file.h"
#include "rom/rom_save.h"
#include "rom/rom_write.h"

LevelDocument::LevelDocument() : regions(std::make_unique<RomRegions>()) { Reset(); }

LevelDocument::~LevelDocument() = default;

bool LevelDocument::Open(const std::string& file, const RomOffsets& romOffsets, std::string* error) {
  auto read = std::make_unique<RomRegions>();
  // Decoded aside, so that a read that fails half-way leaves the levels open before.
  auto decoded = std::make_unique<LevelSet>();
  if (!ReadRomRegions(file, romOffsets, read.get(), decoded.get(), error)) return false;
  TakeLevels(*decoded, read->levelDataLength);
  regions = std::move(read);
  image.clear();
  // Sized first: a large (or sparse) file is not read only to find it too large to keep.
  struct stat info;
  std::string unread;
  if (::stat(file.c_str(), &info) == 0 && info.st_size >= 0 &&
      static_cast<uint64_t>(info.st_size) <= kKeptImageLimit &&
      ReadWholeFile(file, kKeptImageLimit, &image, &unread) != ReadResult::Ok) {
    image.clear();
  }
  offsets = romOffsets;
  path = file;
  // Stamped after reading: a change made while it was read shows as one, never the reverse.
  stamp = Stamp();
  ownStamp = stamp;
  problems.ReadStored(path, offsets);
  Changed();
  return true;
}

void LevelDocument::Reset() {
  Close();
  path.clear();
  image.clear();
  stamp = FileStamp{};
  ownStamp = FileStamp{};
  offsets = RomOffsets{};
  *regions = RomRegions{};
  problems.Clear();
  lastTestLevel = 1;
  Changed();
}

SaveOutcome LevelDocument::SaveLevels() {
  SaveOutcome result;
  result.status = SaveStatus::NothingToSave;
  EndAllSteps();
  if (!IsOpen() || !IsModified()) return result;
  EncodedLevels encoded;
  WithRewrite([&](LevelSet& set) {
    result = Write([&](RomSave& save) { return save.SaveLevels(set, LevelDataLength(), offsets.LevStrt, &encoded); });
  });
  if (result.Saved()) {
    KeepWritten(offsets.LevStrt, encoded.bytes.data(), encoded.bytes.size());
    MarkSaved();
  } else {
    Changed();
  }
  return result;
}

SaveOutcome LevelDocument::CheckLevelsFit() const {
  if (!IsOpen() || !IsModified()) {
    SaveOutcome nothing;
    nothing.status = SaveStatus::NothingToSave;
    return nothing;
  }
  SaveOutcome outcome = RomSave::CheckFits(Levels(), LevelDataLength());
  outcome.file = path;
  return outcome;
}

SaveOutcome LevelDocument::BeginSave() {
  heldSave = MakeSave();
  const SaveOutcome locked = heldSave->Lock();
  if (!locked.Saved()) heldSave.reset();
  return locked;
}

void LevelDocument::EndSave() { heldSave.reset(); }

SaveOutcome LevelDocument::WriteTestLevelNumber(int number) {
  if (!IsOpen() || number == lastTestLevel) {
    SaveOutcome nothing;
    nothing.status = SaveStatus::NothingToSave;
    return nothing;
  }
  const uint8_t byte = static_cast<uint8_t>(number & 0xFF);
  const SaveOutcome result =
      Write([&](RomSave& save) { return save.WriteBytes(offsets.TstLvlNum, &byte, 1, kTestLevelBytePart); });
  if (result.Saved()) {
    lastTestLevel = byte;
    KeepWritten(offsets.TstLvlNum, &byte, 1);
  }
  return result;
}

void LevelDocument::KeepWritten(int64_t offset, const uint8_t* bytes, std::size_t size) {
  // A write never grows the file, so it lies within the image of the file it went into.
  if (offset < 0 || static_cast<uint64_t>(offset) + size > image.size()) return;
  std::copy(bytes, bytes + size, image.begin() + offset);
}

namespace {

// Whether `length` bytes at `offset` lie within an image of `size` bytes.
bool Within(int64_t offset, std::size_t length, std::size_t size) {
  return offset >= 0 && static_cast<uint64_t>(offset) + length <= size;
}

}  // namespace

SaveAsResult LevelDocument::SaveAs(const std::string& newPath, int testLevel) {
  SaveAsResult result;
  EndAllSteps();
  if (!IsOpen()) {
    result.outcome = SaveAsResult::Outcome::CannotRead;
    return result;
  }
  if (!CheckOutputIsNoInput(newPath, {path}, &result.reason)) {
    result.outcome = SaveAsResult::Outcome::Refused;
    return result;
  }
  const std::string folder = FolderOf(newPath);
  if (IsSameFile(folder.empty() ? "." : folder, BackupFolderOf(path))) {
    result.outcome = SaveAsResult::Outcome::Refused;
    result.reason = "cannot write (it lies among the backups of the ROM)";
    return result;
  }
  std::vector<uint8_t> bytes = image;
  if (bytes.empty()) {
    // Files beyond the kept size are read again; one of more than 64 MiB is no ROM to copy.
    if (ReadWholeFile(path, std::size_t{64} << 20, &bytes, &result.reason) != ReadResult::Ok) {
      result.outcome = SaveAsResult::Outcome::CannotRead;
      return result;
    }
  }
  EncodedLevels encoded;
  if (!EncodeLevels(&encoded)) {
    result.outcome = SaveAsResult::Outcome::TooLarge;
    result.bits = encoded.bits;
    result.budget = encoded.budget;
    return result;
  }
  const bool writesTestLevel = testLevel != 0 && testLevel != lastTestLevel;
  if (!Within(offsets.LevStrt, encoded.bytes.size(), bytes.size()) ||
      (writesTestLevel && !Within(offsets.TstLvlNum, 1, bytes.size()))) {
    result.outcome = SaveAsResult::Outcome::BeyondEnd;
    return result;
  }
  std::copy(encoded.bytes.begin(), encoded.bytes.end(), bytes.begin() + offsets.LevStrt);
  if (writesTestLevel) bytes[static_cast<std::size_t>(offsets.TstLvlNum)] = static_cast<uint8_t>(testLevel & 0xFF);
  if (ReplaceFile(newPath, bytes.data(), bytes.size(), &result.reason) != ReplaceResult::Written) {
    result.outcome = SaveAsResult::Outcome::CannotWrite;
    return result;
  }
  path = newPath;
  if (writesTestLevel) lastTestLevel = testLevel & 0xFF;
  image = bytes.size() <= kKeptImageLimit ? std::move(bytes) : std::vector<uint8_t>();
  stamp = Stamp();
  ownStamp = stamp;
  MarkSaved();
  return result;
}

std::vector<ByteRange> LevelDocument::StampedRanges() const {
  // The level data region as far as a stream can reach: a hand-edited region of gigabytes is
  // not read whole.
  const int64_t levelBytes = std::min<int64_t>(LevelDataLength(), kLongestStreamBytes);
  return {{offsets.Palette, static_cast<int64_t>(kPaletteRegionSize)},
          {offsets.Graphic, static_cast<int64_t>(kChrRegionSize)},
          {offsets.LevStrt, levelBytes},
          {offsets.TstLvlNum, 1}};
}

FileStamp LevelDocument::Stamp() const { return StampFile(path, StampedRanges()); }

bool LevelDocument::ChangedOnDisk() const { return IsOpen() && Stamp() != stamp; }

bool LevelDocument::ChangedSinceOwnAccess() const { return IsOpen() && Stamp() != ownStamp; }

void LevelDocument::AcceptDiskState() {
  if (!IsOpen()) return;
  stamp = Stamp();
  problems.ReadStored(path, offsets);
}

std::unique_ptr<RomSave> LevelDocument::MakeSave() const {
  BackupStep check;
  if (writeCheck) {
    check = [this](const std::string& file, std::string* reason, std::string*) { return writeCheck(file, reason); };
  }
  return std::make_unique<RomSave>(path, check);
}

template <typename Writing>
SaveOutcome LevelDocument::Write(Writing writing) {
  std::unique_ptr<RomSave> own;
  if (!heldSave) {
    own = MakeSave();
    // Under the ROM's lock from here: a change by another program that was noticed before this
    // write stays noticed after it.
    const SaveOutcome locked = own->Lock();
    if (!locked.Saved()) return locked;
  }
  RomSave& save = heldSave ? *heldSave : *own;
  const bool known = !ChangedOnDisk();
  const SaveOutcome result = writing(save);
  if (result.Saved()) {
    ownStamp = Stamp();
    if (known) stamp = ownStamp;
    problems.ReadStored(path, offsets);
  }
  return result;
}
