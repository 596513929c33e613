#include "patch/ips_patch.h"

#include <algorithm>
#include <cstring>

#include "patch/changed_stretches.h"

namespace {

constexpr std::size_t kMagicSize = 5;
constexpr std::size_t kRecordHeaderSize = 5;   // offset and size
constexpr std::size_t kRleRecordSize = 8;      // offset, size 0, count and the byte
constexpr std::size_t kMaxRecordBytes = 0xFFFF;
// An offset whose three bytes spell "EOF" would be read as the end of the records, so no record
// may start there.
constexpr std::size_t kEofOffset = 0x454F46;

void Put24(PatchBytes* out, std::size_t value) {
  out->push_back(static_cast<uint8_t>(value >> 16));
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

void Put16(PatchBytes* out, std::size_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

class IpsWriter {
 public:
  IpsWriter(const PatchBytes& target, PatchBytes* out) : target_(target), out_(out) {}

  // Bytes [start, end) of the target as records of one kind, each at most 0xFFFF bytes long.
  void Write(std::size_t start, std::size_t end, bool rle) {
    while (start < end) {
      if (start == kEofOffset) {
        // Begin one byte early with a literal record, then go on from the byte after.
        Literal(kEofOffset - 1, 2);
        ++start;
        continue;
      }
      const std::size_t size = std::min(end - start, kMaxRecordBytes);
      if (rle) {
        Put24(out_, start);
        Put16(out_, 0);
        Put16(out_, size);
        out_->push_back(target_[start]);
      } else {
        Literal(start, size);
      }
      start += size;
    }
  }

 private:
  void Literal(std::size_t start, std::size_t size) {
    Put24(out_, start);
    Put16(out_, size);
    out_->insert(out_->end(), target_.begin() + static_cast<std::ptrdiff_t>(start),
                 target_.begin() + static_cast<std::ptrdiff_t>(start + size));
  }

  const PatchBytes& target_;
  PatchBytes* out_;
};

// Records for one stretch of differing bytes: literal, except runs of one byte that are cheaper
// as an RLE record than as part of a literal one (counting the literal header a run in the
// middle adds by splitting the literal record in two).
void WriteSpan(const PatchBytes& target, std::size_t start, std::size_t end, IpsWriter* writer) {
  std::size_t literalStart = start;
  std::size_t i = start;
  while (i < end) {
    std::size_t runEnd = i + 1;
    while (runEnd < end && target[runEnd] == target[i]) ++runEnd;
    const std::size_t run = runEnd - i;
    const bool before = i > literalStart;
    const bool after = runEnd < end;
    const std::size_t cost = kRleRecordSize + (before && after ? kRecordHeaderSize : 0) -
                             (before || after ? 0 : kRecordHeaderSize);
    if (run > cost) {
      writer->Write(literalStart, i, false);
      writer->Write(i, runEnd, true);
      literalStart = runEnd;
    }
    i = runEnd;
  }
  writer->Write(literalStart, end, false);
}

// A gap of equal bytes shorter than a record header costs less inside a record than splitting it.
bool TakeInGap(std::size_t gap) { return gap < kRecordHeaderSize; }

PatchStatus Fail(PatchStatus status, std::string* error, const std::string& text) {
  *error = text;
  return status;
}

}  // namespace

PatchBytes MakeIpsPatch(const PatchBytes& source, const PatchBytes& target) {
  PatchBytes out(kIpsMagic, kIpsMagic + kMagicSize);
  IpsWriter writer(target, &out);
  ChangedStretches stretches(source, target, kRecordHeaderSize, TakeInGap);
  std::size_t start = 0, end = 0;
  while (stretches.Next(&start, &end)) WriteSpan(target, start, end, &writer);
  out.insert(out.end(), {'E', 'O', 'F'});
  if (target.size() < source.size()) Put24(&out, target.size());
  return out;
}

PatchStatus ApplyIpsPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                          std::string* error) {
  if (patch.size() < kMagicSize || std::memcmp(patch.data(), kIpsMagic, kMagicSize) != 0) {
    return Fail(PatchStatus::NotAPatch, error, "not an IPS patch (it does not start with \"PATCH\")");
  }
  if (source.size() > kMaxPatchedFileSize) {
    return Fail(PatchStatus::TooLarge, error, "the file to patch is larger than 16 MiB");
  }
  const auto get = [&patch](std::size_t at, std::size_t count) {
    std::size_t value = 0;
    for (std::size_t k = 0; k < count; ++k) value = value << 8 | patch[at + k];
    return value;
  };
  PatchBytes result = source;
  std::size_t at = kMagicSize;
  for (;;) {
    if (patch.size() - at < 3) {
      return Fail(PatchStatus::Damaged, error, "the patch is damaged: it ends before \"EOF\"");
    }
    if (std::memcmp(&patch[at], "EOF", 3) == 0) {
      at += 3;
      break;
    }
    if (patch.size() - at < kRecordHeaderSize) {
      return Fail(PatchStatus::Damaged, error, "the patch is damaged: it ends inside a record");
    }
    const std::size_t offset = get(at, 3);
    std::size_t size = get(at + 3, 2);
    at += kRecordHeaderSize;
    const bool rle = size == 0;
    if (rle) {
      if (patch.size() - at < 3) {
        return Fail(PatchStatus::Damaged, error, "the patch is damaged: it ends inside a record");
      }
      size = get(at, 2);
    } else if (patch.size() - at < size) {
      return Fail(PatchStatus::Damaged, error, "the patch is damaged: it ends inside a record");
    }
    if (offset + size > kMaxPatchedFileSize) {
      return Fail(PatchStatus::TooLarge, error,
                  "the patch writes past 16 MiB (up to byte " + std::to_string(offset + size) +
                      "); no ROM it could be meant for is that large");
    }
    if (size == 0) {
      // A run of length 0 writes nothing, and does not lengthen the file to its offset either.
      at += 3;
      continue;
    }
    if (offset + size > result.size()) result.resize(offset + size, 0);
    const auto write = result.begin() + static_cast<std::ptrdiff_t>(offset);
    if (rle) {
      std::fill_n(write, size, patch[at + 2]);
      at += 3;
    } else {
      std::copy_n(patch.begin() + static_cast<std::ptrdiff_t>(at), size, write);
      at += size;
    }
  }
  const std::size_t rest = patch.size() - at;
  if (rest == 3) {
    // Truncation extension: only ever shortens.
    result.resize(std::min(result.size(), get(at, 3)));
  } else if (rest != 0) {
    return Fail(PatchStatus::Damaged, error,
                "the patch is damaged: " + std::to_string(rest) + " unexpected bytes follow \"EOF\"");
  }
  *target = std::move(result);
  return PatchStatus::Ok;
}
