#pragma once

// BPS: "BPS1", the source size, the target size and the metadata size as variable-length numbers,
// the metadata, then actions until the 12-byte footer: the CRC32s of the source, of the target
// and of the patch up to the patch's own CRC, each little-endian.
//
// A variable-length number is seven bits a byte, least significant first, the high bit set on
// the last byte; each byte after the first also adds one step of its weight, so every number
// has exactly one encoding. An action is one number, (length - 1) << 2 | kind:
//   SourceRead  the source's bytes at the current output position
//   TargetRead  bytes that follow in the patch
//   SourceCopy  bytes of the source from a position moved by a signed number from the last one
//   TargetCopy  bytes of the output already written, likewise; they may overlap the output, so a
//               copy one byte behind repeats that byte
// A signed number is its magnitude << 1 | (1 when negative).

#include "patch/patch.h"

constexpr char kBpsMagic[] = "BPS1";

// source and target are at most kMaxPatchedFileSize bytes (the caller checks). Uses SourceRead
// for unchanged bytes, TargetRead for changed ones and TargetCopy for runs of one byte.
PatchBytes MakeBpsPatch(const PatchBytes& source, const PatchBytes& target);

PatchStatus ApplyBpsPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                          std::string* error);
