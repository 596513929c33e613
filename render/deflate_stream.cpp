#include "render/deflate_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kWindow = 32768;  // the farthest a match may reach back
constexpr std::size_t kMinMatch = 4;    // shorter matches cost more bits than the literals
constexpr std::size_t kMaxMatch = 258;
constexpr int kHashBits = 12;  // 16 KB of hash table: pictures of levels compress as well as with more
constexpr uint32_t kEndOfBlock = 256;

// Writes bits from the least significant end of each byte, as deflate packs them. The output
// buffer is sized by the caller for the worst case, so no write is ever checked.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* start) : out(start) {}

  void Put(uint32_t bits, int count) {
    pending |= uint64_t{bits} << used;
    used += count;
    if (used >= 32) {
      std::memcpy(out, &pending, 4);  // little-endian: the oldest bits first
      out += 4;
      pending >>= 32;
      used -= 32;
    }
  }

  uint8_t* Finish() {
    for (; used > 0; used -= 8) {
      *out++ = static_cast<uint8_t>(pending);
      pending >>= 8;
    }
    return out;
  }

 private:
  uint8_t* out;
  uint64_t pending = 0;
  int used = 0;
};

uint32_t Reversed(uint32_t code, int length) {
  uint32_t reversed = 0;
  for (int i = 0; i < length; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
  return reversed;
}

// The fixed Huffman codes of deflate, bit-reversed for the writer, and each match length's
// symbol with its extra bits already joined into one bit string.
struct FixedCodes {
  uint16_t literal[288];
  uint8_t literalLength[288];
  uint8_t distance[30];  // the five-bit distance codes
  uint32_t length[kMaxMatch + 1];
  uint8_t lengthBits[kMaxMatch + 1];

  FixedCodes() {
    for (uint32_t symbol = 0; symbol < 288; ++symbol) {
      uint32_t code;
      int bits;
      if (symbol < 144) {
        code = 0x30 + symbol, bits = 8;
      } else if (symbol < 256) {
        code = 0x190 + symbol - 144, bits = 9;
      } else if (symbol < 280) {
        code = symbol - 256, bits = 7;
      } else {
        code = 0xC0 + symbol - 280, bits = 8;
      }
      literal[symbol] = static_cast<uint16_t>(Reversed(code, bits));
      literalLength[symbol] = static_cast<uint8_t>(bits);
    }
    for (uint32_t code = 0; code < 30; ++code) distance[code] = static_cast<uint8_t>(Reversed(code, 5));
    static const uint16_t kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int code = 0;
    for (uint32_t match = 3; match <= kMaxMatch; ++match) {
      while (code < 28 && kBase[code + 1] <= match) ++code;
      const uint32_t symbol = 257 + static_cast<uint32_t>(code);
      length[match] = literal[symbol] | (match - kBase[code]) << literalLength[symbol];
      lengthBits[match] = static_cast<uint8_t>(literalLength[symbol] + kExtra[code]);
    }
  }
};

// The distance code (0 to 29) and its extra bits for a distance 1 to 32768.
void PutDistance(BitWriter& writer, const FixedCodes& codes, uint32_t distance) {
  const uint32_t value = distance - 1;
  if (value < 4) {
    writer.Put(codes.distance[value], 5);
    return;
  }
  // Codes come in pairs per power of two: 2n and 2n + 1 cover [2^n, 2^(n+1)) with n - 1 extra bits.
  const int n = 31 - __builtin_clz(value);
  const uint32_t code = static_cast<uint32_t>(2 * n) + ((value >> (n - 1)) & 1);
  const int extraBits = n - 1;
  const uint32_t extra = value & ((1u << extraBits) - 1);
  writer.Put(codes.distance[code] | extra << 5, 5 + extraBits);
}

uint32_t Load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

// How many bytes from a and b agree, up to limit.
std::size_t MatchLength(const uint8_t* a, const uint8_t* b, std::size_t limit) {
  std::size_t length = 0;
  for (; length + 8 <= limit; length += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + static_cast<std::size_t>(__builtin_ctzll(x ^ y) >> 3);
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace

std::vector<uint8_t> DeflatePictureRows(const uint8_t* data, std::size_t size, std::size_t rowBytes) {
  static const FixedCodes codes;
  // At most 9 bits per byte of input (a match of n >= 4 bytes takes at most 31 bits), plus the
  // headers, the end of the block and room for the writer's four-byte stores.
  // Left uninitialised: most of it is never written, and memory never touched costs nothing.
  const std::unique_ptr<uint8_t[]> room(new uint8_t[2 + size + size / 8 + 16]);
  room[0] = 0x78;  // deflate with a 32 KB window
  room[1] = 0x01;  // no dictionary, fastest compression; (0x78 << 8 | 0x01) is a multiple of 31
  BitWriter writer(room.get() + 2);
  writer.Put(0x3, 3);  // the final block, fixed codes

  // The last position + 1 where each hash of four bytes was seen; 0 when never.
  std::vector<uint32_t> seen(std::size_t{1} << kHashBits, 0);
  const bool rowAbove = rowBytes > 0 && rowBytes <= kWindow;
  std::size_t at = 0;
  while (at < size) {
    std::size_t best = 0, distance = 0;
    if (size - at >= kMinMatch) {
      const std::size_t limit = std::min(kMaxMatch, size - at);
      const uint32_t word = Load32(data + at);
      uint32_t& slot = seen[(word * 2654435761u) >> (32 - kHashBits)];
      const std::size_t earlier = slot;
      slot = static_cast<uint32_t>(at + 1);
      if (earlier != 0 && at + 1 - earlier <= kWindow) {
        best = MatchLength(data + earlier - 1, data + at, limit);
        distance = at + 1 - earlier;
      }
      if (rowAbove && at >= rowBytes && best < limit) {
        const std::size_t above = MatchLength(data + at - rowBytes, data + at, limit);
        if (above > best) best = above, distance = rowBytes;
      }
    }
    if (best >= kMinMatch) {
      writer.Put(codes.length[best], codes.lengthBits[best]);
      PutDistance(writer, codes, static_cast<uint32_t>(distance));
      at += best;
    } else {
      writer.Put(codes.literal[data[at]], codes.literalLength[data[at]]);
      ++at;
    }
  }
  writer.Put(codes.literal[kEndOfBlock], codes.literalLength[kEndOfBlock]);
  std::vector<uint8_t> out(room.get(), writer.Finish());
  out.reserve(out.size() + 4);

  uLong adler = adler32(0, nullptr, 0);
  for (std::size_t done = 0; done < size;) {  // adler32 takes at most 4 GB at once
    const std::size_t chunk = std::min<std::size_t>(size - done, 1u << 30);
    adler = adler32(adler, data + done, static_cast<uInt>(chunk));
    done += chunk;
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}
