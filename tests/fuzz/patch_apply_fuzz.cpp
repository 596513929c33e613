// Any bytes as a patch to apply: nothing outside the buffers is touched, a result is never over
// 16 MiB, and a result (of up to 64 KiB) is given back by the patches we make from it in either
// format.
//
// Input: a 2-byte big-endian length n (taken modulo 1024), n bytes of source, then the patch.
// A patch starting "BPS1" gets its source and patch CRC32s put right, so that the fuzzer gets
// past them into the actions.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "patch/patch.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void PutCrc(uint8_t* at, const std::vector<uint8_t>& bytes, std::size_t size) {
  const uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(size));
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(crc >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::size_t sourceSize = std::min<std::size_t>((std::size_t{data[0]} << 8 | data[1]) % 1024, size - 2);
  const std::vector<uint8_t> source(data + 2, data + 2 + sourceSize);
  std::vector<uint8_t> patch(data + 2 + sourceSize, data + size);
  if (patch.size() >= 16 && patch[0] == 'B' && patch[1] == 'P' && patch[2] == 'S' && patch[3] == '1') {
    PutCrc(&patch[patch.size() - 12], source, source.size());
    PutCrc(&patch[patch.size() - 4], patch, patch.size() - 4);
  }

  std::vector<uint8_t> target{0xEE};
  std::string error;
  const PatchStatus status = ApplyPatch(source, patch, &target, &error);
  if (status != PatchStatus::Ok) {
    Check(!error.empty());
    Check(target == std::vector<uint8_t>{0xEE});
    return 0;
  }
  Check(target.size() <= kMaxPatchedFileSize);
  if (target.size() > 65536) return 0;  // large results only slow the fuzzer down
  for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
    std::vector<uint8_t> made, back;
    Check(CreatePatch(format, source, target, &made, &error) == PatchStatus::Ok);
    Check(ApplyPatch(source, made, &back, &error) == PatchStatus::Ok && back == target);
  }
  return 0;
}
