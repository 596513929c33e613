#pragma once

// IPS and BPS patches: the difference between an unmodified ROM and an edited one, in the two
// formats people share hacks in. Plain C++ (and zlib's crc32 for BPS); the files are read
// through patch_input.h and written by the caller. Errors come back as a status and a short
// lowercase text that the caller prefixes with the file's name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using PatchBytes = std::vector<uint8_t>;

// The largest file a patch is made from or makes. IPS offsets are 24 bits wide, and no ROM this
// editor works on comes near it; a hostile patch cannot make us allocate more.
constexpr std::size_t kMaxPatchedFileSize = std::size_t{16} * 1024 * 1024;
// The largest patch file read: room for a whole 16 MiB target written out literally with its
// record headers, and for records that overlap.
constexpr std::size_t kMaxPatchFileSize = 2 * kMaxPatchedFileSize;

// Why a file over its bound is not read: "larger than N bytes" and what the bound is for
// (maxBytes is kMaxPatchedFileSize for a ROM, kMaxPatchFileSize for a patch).
std::string InputTooLargeText(std::size_t maxBytes);

enum class PatchFormat { Ips, Bps };

enum class PatchStatus {
  Ok,
  NotAPatch,    // starts with neither "PATCH" nor "BPS1"
  Damaged,      // cut short, malformed, or a CRC32 of the patch or of its result that does not match
  WrongSource,  // a BPS patch made for another file than the one it is applied to
  TooLarge,     // a file over kMaxPatchedFileSize, or a patch that would make one
  CheckFailed,  // a patch just made does not give the modified file back; never written
};

// ".ips" or ".bps" at the end of the name, in any letter case. False for anything else.
bool PatchFormatFromFileName(const std::string& name, PatchFormat* format);

// The patch that turns original into modified. Before it is returned it is applied to original
// in memory and the result compared with modified: CheckFailed when they differ.
PatchStatus CreatePatch(PatchFormat format, const PatchBytes& original, const PatchBytes& modified,
                        PatchBytes* patch, std::string* error);

// Applies a patch, its format told by its first bytes. `target` is written only on Ok.
PatchStatus ApplyPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                       std::string* error);
