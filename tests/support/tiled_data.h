#pragma once
// Layer data of Tiled maps in the forms Tiled writes besides CSV, made by the tests themselves.

#include <cstdint>
#include <string>
#include <vector>

// The gids as little-endian 32-bit numbers, the bytes base64 layer data holds.
std::vector<uint8_t> LittleEndianGids(const std::vector<uint32_t>& gids);
// The bytes compressed by zlib: windowBits 15 makes a zlib stream, 31 a gzip one.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes, int windowBits);
std::string Base64Text(const std::vector<uint8_t>& bytes);
// A <data> element of base64 text of `bytes`, with the compression attribute unless it is "".
std::string Base64DataElement(const std::string& compression, const std::vector<uint8_t>& bytes);
// The layer data of the gids as Tiled writes it with `compression` "" (raw), "zlib" or "gzip".
std::string Base64DataOfGids(const std::string& compression, const std::vector<uint32_t>& gids);
// Replaces the first `from` in text with `to`; throws when there is none.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to);
