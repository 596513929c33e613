#pragma once

// IPS: "PATCH", then records, then "EOF". A record is a 3-byte big-endian offset and a 2-byte
// big-endian size followed by that many bytes; size 0 marks an RLE record, a 2-byte count and the
// one byte to repeat. A record reaching past the file's end grows it, the gap filled with zeros.
// IPS cannot shorten a file by itself: we use the common truncation extension, three bytes after
// "EOF" holding the length to cut the result to.

#include "patch/patch.h"

constexpr char kIpsMagic[] = "PATCH";

// source and target are at most kMaxPatchedFileSize bytes (the caller checks).
PatchBytes MakeIpsPatch(const PatchBytes& source, const PatchBytes& target);

PatchStatus ApplyIpsPatch(const PatchBytes& source, const PatchBytes& patch, PatchBytes* target,
                          std::string* error);
