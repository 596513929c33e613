#include "patch/bps_patch.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "patch/changed_stretches.h"

namespace {

constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kFooterSize = 12;
// Larger numbers than this never describe a file of at most 16 MiB; the bound also keeps the
// decoding below from overflowing.
constexpr uint64_t kLargestNumber = uint64_t{1} << 40;
// Gaps of unchanged bytes longer than this always cost more in a TargetRead than a SourceRead.
constexpr std::size_t kLongestMergedGap = 8;

enum Action : uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

uint32_t Crc32(const uint8_t* bytes, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    const uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    size -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::size_t NumberSize(uint64_t value) {
  std::size_t size = 1;
  while ((value >>= 7) != 0) {
    --value;
    ++size;
  }
  return size;
}

uint64_t Signed(int64_t value) {
  return value < 0 ? static_cast<uint64_t>(-value) << 1 | 1 : static_cast<uint64_t>(value) << 1;
}

class BpsWriter {
 public:
  BpsWriter(const PatchBytes& target, PatchBytes* out) : target_(target), out_(out) {}

  void Number(uint64_t value) {
    for (;;) {
      const uint8_t low = static_cast<uint8_t>(value & 0x7F);
      value >>= 7;
      if (value == 0) {
        out_->push_back(static_cast<uint8_t>(0x80 | low));
        return;
      }
      out_->push_back(low);
      --value;
    }
  }

  std::size_t output() const { return output_; }

  void SourceRead(std::size_t end) {
    if (end > output_) Put(kSourceRead, end - output_);
    output_ = std::max(output_, end);
  }

  void TargetRead(std::size_t end) {
    if (end <= output_) return;
    Put(kTargetRead, end - output_);
    out_->insert(out_->end(), target_.begin() + static_cast<std::ptrdiff_t>(output_),
                 target_.begin() + static_cast<std::ptrdiff_t>(end));
    output_ = end;
  }

  // The bytes a TargetCopy of `length` bytes from `from` costs in the patch.
  std::size_t TargetCopyCost(std::size_t from, std::size_t length) const {
    return NumberSize(ActionNumber(kTargetCopy, length)) + NumberSize(Signed(RelativeTo(from)));
  }

  void TargetCopy(std::size_t from, std::size_t length) {
    Put(kTargetCopy, length);
    Number(Signed(RelativeTo(from)));
    targetRelative_ = from + length;
    output_ += length;
  }

 private:
  static uint64_t ActionNumber(Action action, std::size_t length) {
    return static_cast<uint64_t>(length - 1) << 2 | action;
  }
  void Put(Action action, std::size_t length) { Number(ActionNumber(action, length)); }
  int64_t RelativeTo(std::size_t from) const {
    return static_cast<int64_t>(from) - static_cast<int64_t>(targetRelative_);
  }

  const PatchBytes& target_;
  PatchBytes* out_;
  std::size_t output_ = 0;
  std::size_t targetRelative_ = 0;
};

// One stretch of changed bytes: TargetRead, except runs of one byte that cost less as their
// first byte followed by a TargetCopy one byte behind it.
void WriteSpan(const PatchBytes& target, std::size_t end, BpsWriter* writer) {
  std::size_t i = writer->output();
  while (i < end) {
    std::size_t runEnd = i + 1;
    while (runEnd < end && target[runEnd] == target[i]) ++runEnd;
    const std::size_t repeats = runEnd - i - 1;
    if (repeats > 0) {
      const std::size_t nextHeader = runEnd < end ? 1 : 0;
      if (repeats > writer->TargetCopyCost(i, repeats) + nextHeader) {
        writer->TargetRead(i + 1);
        writer->TargetCopy(i, repeats);
      }
    }
    i = runEnd;
  }
  writer->TargetRead(end);
}

// A gap of unchanged bytes inside a stretch costs its bytes in the TargetRead; splitting the
// stretch there costs a SourceRead of the gap and the header of a second TargetRead.
bool TakeInGap(std::size_t gap) { return gap < NumberSize(static_cast<uint64_t>(gap - 1) << 2) + 1; }

void PutCrc(PatchBytes* out, uint32_t crc) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(crc >> shift));
}

uint32_t GetCrc(const uint8_t* bytes) {
  uint32_t crc = 0;
  for (int k = 3; k >= 0; --k) crc = crc << 8 | bytes[k];
  return crc;
}

PatchStatus Fail(PatchStatus status, std::string* error, const std::string& text) {
  *error = text;
  return status;
}

// Reads the patch's numbers and bytes up to the footer, each read checked against its end.
class BpsReader {
 public:
  BpsReader(const PatchBytes& patch) : patch_(patch), end_(patch.size() - kFooterSize) {}

  bool AtEnd() const { return at_ == end_; }
  std::size_t Left() const { return end_ - at_; }

  bool Number(uint64_t* value) {
    uint64_t result = 0;
    uint64_t weight = 1;
    for (;;) {
      if (at_ == end_) return false;
      const uint8_t byte = patch_[at_++];
      result += (byte & 0x7F) * weight;
      if (byte & 0x80) break;
      weight <<= 7;
      result += weight;
      if (weight > kLargestNumber) return false;
    }
    if (result > kLargestNumber) return false;
    *value = result;
    return true;
  }

  bool Signed(int64_t* value) {
    uint64_t number = 0;
    if (!Number(&number)) return false;
    const int64_t magnitude = static_cast<int64_t>(number >> 1);
    *value = (number & 1) != 0 ? -magnitude : magnitude;
    return true;
  }

  // 64 bits wide, so that a count past the address space (a hostile one, where size_t has 32
  // bits) is refused rather than cut to its low bits.
  const uint8_t* Take(uint64_t count) {
    if (Left() < count) return nullptr;
    const uint8_t* bytes = &patch_[at_];
    at_ += static_cast<std::size_t>(count);
    return bytes;
  }

 private:
  const PatchBytes& patch_;
  std::size_t end_;
  std::size_t at_ = kMagicSize;
};

// A copy's start moved by `delta`: it must lie in [0, limit) with `length` bytes up to `end`.
bool MoveCopyStart(std::size_t* start, int64_t delta, std::size_t length, std::size_t end) {
  const int64_t moved = static_cast<int64_t>(*start) + delta;
  if (moved < 0 || static_cast<uint64_t>(moved) >= end || length > end - static_cast<std::size_t>(moved)) {
    return false;
  }
  *start = static_cast<std::size_t>(moved);
  return true;
}

}  // namespace

PatchBytes MakeBpsPatch(const PatchBytes& source, const PatchBytes& target) {
  PatchBytes out(kBpsMagic, kBpsMagic + kMagicSize);
  BpsWriter writer(target, &out);
  writer.Number(source.size());
  writer.Number(target.size());
  writer.Number(0);  // no metadata
  ChangedStretches stretches(source, target, kLongestMergedGap, TakeInGap);
  std::size_t start = 0, end = 0;
  while (stretches.Next(&start, &end)) {
    writer.SourceRead(start);
    WriteSpan(target, end, &writer);
  }
  writer.SourceRead(target.size());
  PutCrc(&out, Crc32(source.data(), source.size()));
  PutCrc(&out, Crc32(target.data(), target.size()));
  PutCrc(&out, Crc32(out.data(), out.size()));
  return out;
}

PatchStatus ApplyBpsPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                          std::string* error) {
  if (patch.size() < kMagicSize || std::memcmp(patch.data(), kBpsMagic, kMagicSize) != 0) {
    return Fail(PatchStatus::NotAPatch, error, "not a BPS patch (it does not start with \"BPS1\")");
  }
  if (patch.size() < kMagicSize + 3 + kFooterSize) {
    return Fail(PatchStatus::Damaged, error, "the patch is damaged: it is too short to be a BPS patch");
  }
  const uint8_t* footer = &patch[patch.size() - kFooterSize];
  const uint32_t patchCrc = Crc32(patch.data(), patch.size() - 4);
  if (patchCrc != GetCrc(footer + 8)) {
    return Fail(PatchStatus::Damaged, error,
                "the patch is damaged: its CRC32 is " + Hex(patchCrc) + " but it says " +
                    Hex(GetCrc(footer + 8)));
  }
  BpsReader reader(patch);
  uint64_t sourceSize = 0;
  uint64_t targetSize = 0;
  uint64_t metadataSize = 0;
  if (!reader.Number(&sourceSize) || !reader.Number(&targetSize) || !reader.Number(&metadataSize) ||
      reader.Take(metadataSize) == nullptr) {
    return Fail(PatchStatus::Damaged, error, "the patch is damaged: its header is cut short or malformed");
  }
  const uint32_t sourceCrc = Crc32(source.data(), source.size());
  if (sourceSize != source.size() || sourceCrc != GetCrc(footer)) {
    return Fail(PatchStatus::WrongSource, error,
                "this patch is for another ROM: it expects " + std::to_string(sourceSize) +
                    " bytes with CRC32 " + Hex(GetCrc(footer)) + ", this one has " +
                    std::to_string(source.size()) + " bytes with CRC32 " + Hex(sourceCrc));
  }
  if (targetSize > kMaxPatchedFileSize) {
    return Fail(PatchStatus::TooLarge, error,
                "the patch makes a file of " + std::to_string(targetSize) +
                    " bytes, more than 16 MiB; no ROM it could be meant for is that large");
  }
  PatchBytes result(static_cast<std::size_t>(targetSize));
  std::size_t output = 0;
  std::size_t sourceRelative = 0;
  std::size_t targetRelative = 0;
  const auto damaged = [error](const std::string& what) {
    return Fail(PatchStatus::Damaged, error, "the patch is damaged: " + what);
  };
  while (!reader.AtEnd()) {
    uint64_t number = 0;
    if (!reader.Number(&number)) return damaged("an action is cut short or malformed");
    const uint64_t kind = number & 3;
    const std::size_t length = static_cast<std::size_t>((number >> 2) + 1);
    if (length > result.size() - output) {
      return damaged("an action writes past the end of the " + std::to_string(targetSize) +
                     " bytes it makes");
    }
    uint8_t* write = result.data() + output;
    if (kind == kSourceRead) {
      if (output + length > source.size()) return damaged("an action reads past the end of the source");
      std::copy_n(source.data() + output, length, write);
    } else if (kind == kTargetRead) {
      const uint8_t* bytes = reader.Take(length);
      if (bytes == nullptr) return damaged("an action's bytes are cut short");
      std::copy_n(bytes, length, write);
    } else {
      int64_t delta = 0;
      if (!reader.Signed(&delta)) return damaged("an action is cut short or malformed");
      if (kind == kSourceCopy) {
        if (!MoveCopyStart(&sourceRelative, delta, length, source.size())) {
          return damaged("an action copies from outside the source");
        }
        std::copy_n(source.data() + sourceRelative, length, write);
        sourceRelative += length;
      } else {
        // Only bytes already written may be copied; byte by byte, as the copy may overlap.
        if (!MoveCopyStart(&targetRelative, delta, 1, output)) {
          return damaged("an action copies from outside the bytes written so far");
        }
        for (std::size_t k = 0; k < length; ++k) write[k] = result[targetRelative++];
      }
    }
    output += length;
  }
  if (output != result.size()) {
    return damaged("its actions make " + std::to_string(output) + " of the " +
                   std::to_string(targetSize) + " bytes it promises");
  }
  const uint32_t targetCrc = Crc32(result.data(), result.size());
  if (targetCrc != GetCrc(footer + 4)) {
    return damaged("the result's CRC32 is " + Hex(targetCrc) + " but the patch expects " +
                   Hex(GetCrc(footer + 4)));
  }
  *target = std::move(result);
  return PatchStatus::Ok;
}
