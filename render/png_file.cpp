#include "render/png_file.h"

#include <zlib.h>

#include <cstring>

#include "render/deflate_stream.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourTypePalette = 3;
constexpr uint8_t kFilterNone = 0;

int BitDepthFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

void AppendBigEndian(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk: its length, its type, the data, and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::size_t typeAt = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0, nullptr, 0), out->data() + typeAt, static_cast<uInt>(4 + data.size()));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// One row of pixels at kDepth bits each, the leftmost in the highest bits of its byte.
template <int kDepth>
void PackRow(const uint8_t* pixel, std::size_t width, uint8_t* out) {
  constexpr std::size_t kPerByte = 8 / kDepth;
  std::size_t x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k) byte = byte << kDepth | pixel[x + k];
    *out++ = static_cast<uint8_t>(byte);
  }
  if (x < width) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < kPerByte; ++k) byte = byte << kDepth | (x + k < width ? pixel[x + k] : 0u);
    *out = static_cast<uint8_t>(byte);
  }
}

// PackRow<4>, eight pixels at a time: the pictures of levels have at most 16 colours, so this is
// the depth nearly every picture takes.
void PackRow4(const uint8_t* pixel, std::size_t width, uint8_t* out) {
  std::size_t x = 0;
  for (; x + 8 <= width; x += 8, out += 4) {
    uint64_t eight;
    std::memcpy(&eight, pixel + x, 8);  // little-endian: pixel x in the lowest byte
    // Each 16-bit lane: its first pixel in the high half of the low byte, its second in the low half.
    uint64_t pairs = (eight & 0x000F000F000F000Full) << 4 | (eight & 0x0F000F000F000F00ull) >> 8;
    pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFull;
    pairs = (pairs | pairs >> 16) & 0x00000000FFFFFFFFull;
    const uint32_t four = static_cast<uint32_t>(pairs);
    std::memcpy(out, &four, 4);
  }
  PackRow<4>(pixel + x, width - x, out);
}

// Each row as PNG stores it: the filter byte, then the packed pixels.
std::vector<uint8_t> PackedRows(const IndexedImage& image, int depth, std::size_t* rowBytes) {
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t perByte = static_cast<std::size_t>(8 / depth);
  *rowBytes = 1 + (width + perByte - 1) / perByte;
  std::vector<uint8_t> rows(*rowBytes * static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    const uint8_t* pixels = image.pixels.data() + y * width;
    uint8_t* out = rows.data() + y * *rowBytes;
    *out++ = kFilterNone;
    switch (depth) {
      case 1: PackRow<1>(pixels, width, out); break;
      case 2: PackRow<2>(pixels, width, out); break;
      case 4: PackRow4(pixels, width, out); break;
      default: std::memcpy(out, pixels, width); break;
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedImage& image) {
  const int depth = BitDepthFor(image.palette.size());
  std::vector<uint8_t> header;
  AppendBigEndian(&header, static_cast<uint32_t>(image.width));
  AppendBigEndian(&header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {static_cast<uint8_t>(depth), kColourTypePalette, 0, 0, 0});
  std::vector<uint8_t> palette;
  for (uint32_t colour : image.palette) {
    palette.insert(palette.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                   static_cast<uint8_t>(colour)});
  }
  std::size_t rowBytes = 0;
  const std::vector<uint8_t> rows = PackedRows(image, depth, &rowBytes);

  std::vector<uint8_t> png(kSignature, kSignature + sizeof kSignature);
  AppendChunk(&png, "IHDR", header);
  AppendChunk(&png, "PLTE", palette);
  AppendChunk(&png, "IDAT", DeflatePictureRows(rows.data(), rows.size(), rowBytes));
  AppendChunk(&png, "IEND", {});
  return png;
}
