#pragma once

// The data of a tile layer of a Tiled map, as the gids of its cells in reading order: written as
// CSV, or as base64 of little-endian 32-bit gids, raw or compressed with zlib or gzip.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A gid's top four bits flip or rotate the tile (horizontal, vertical, diagonal, hexagonal
// rotation); the rest is the tile's global id, 0 for an empty cell.
constexpr uint32_t kGidFlagBits = 0xF0000000u;

// Reads `cells` gids from CSV text (numbers separated by commas, blanks and line breaks around
// them; one comma after the last number is allowed). False with the reason when the text holds
// anything else, a number above 32 bits, or more or fewer numbers.
bool ParseCsvGids(const char* text, std::size_t cells, std::vector<uint32_t>* gids, std::string* error);

// Decodes `cells` gids from base64 text (blanks and line breaks are skipped), inflated first when
// `compression` is "zlib" or "gzip" (either header is read for both). "zstd" and any other
// compression are refused, as is data that does not decode to exactly 4 * cells bytes or that
// goes on after the compressed stream's end (a second gzip member); the inflated size is bounded
// by that before anything is inflated.
bool DecodeBase64Gids(const char* text, const std::string& compression, std::size_t cells,
                      std::vector<uint32_t>* gids, std::string* error);
