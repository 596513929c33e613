#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Compresses data into a zlib stream (a deflate stream with its two-byte header and Adler-32
// trailer), made for the rows of a picture built from repeated blocks, where it is several times
// faster than zlib's fastest level and about as small: one block of fixed Huffman codes, each
// match taken whole from the last place the next four bytes were seen or from the row above,
// whichever is longer, with no lazy search.
std::vector<uint8_t> DeflatePictureRows(const uint8_t* data, std::size_t size, std::size_t rowBytes);
