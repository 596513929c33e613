/*
 * Turns the text of a layer into a fixed number of 32-bit gids along one of two routes. CSV is
 * read number by number straight into the result, while base64 passes through a byte buffer, is
 * inflated if compressed, and is then joined four bytes to a gid. Both stop at the first fault
 * with a message in `error`. After a failure the CSV route may leave some gids behind, whereas the
 * base64 route has not yet touched them.
 */
#include "tiled/layer_data.h"

#include <zlib.h>

namespace {

// The terminating null is not blank, so the loops that skip blanks stop at the end of the text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of a base64 letter, or -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Collects six bits per letter and emits a byte whenever eight are held. For "AQAA" the values 0
// and 16 make 12 bits, whose upper eight give the byte 1; the other two letters complete two zero
// bytes. Bytes are appended, so `out` must come in empty.
bool DecodeBase64(const char* text, std::vector<uint8_t>* out, std::string* error) {
  uint32_t bits = 0;
  int held = 0, padding = 0;
  for (const char* c = text; *c; ++c) {
    if (IsBlank(*c)) continue;
    if (*c == '=') {
      ++padding;
      continue;
    }
    const int value = Base64Value(*c);
    if (value < 0 || padding > 0) {
      *error = "the layer's base64 data holds a character that is not base64";
      return false;
    }
    // Bits already emitted stay above the held ones and fall off the top in time; the cast to a
    // byte below cuts them away.
    bits = bits << 6 | static_cast<uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out->push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  return true;
}

// Inflates a zlib or gzip stream into at most `limit` bytes: one more than that is never made.
bool Inflate(const std::vector<uint8_t>& packed, std::size_t limit, std::vector<uint8_t>* out, std::string* error) {
  // Zeroed, so that zlib uses its own allocation functions.
  z_stream stream{};
  // 15 window bits, plus 32: the header tells zlib from gzip.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) {
    *error = "the layer's data cannot be inflated";
    return false;
  }
  // The one spare byte reveals a stream that is too long: for 392 cells the limit is 1568, and a
  // 1569th byte made means too much.
  out->assign(limit + 1, 0);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out->data();
  stream.avail_out = static_cast<uInt>(out->size());
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t made = out->size() - stream.avail_out;
  const std::size_t leftOver = stream.avail_in;
  inflateEnd(&stream);
  // Tested before the status, since a stream that fills the buffer may also stop short of its end
  // and would then be reported as damaged.
  if (made > limit) {
    *error = "the layer's data inflates to more than " + std::to_string(limit) + " bytes";
    return false;
  }
  if (status != Z_STREAM_END) {
    *error = "the layer's compressed data is damaged or cut short";
    return false;
  }
  // Bytes after the stream's end: garbage, or a second gzip member that Tiled never writes.
  if (leftOver != 0) {
    *error = "the layer's compressed data goes on after its end (" + std::to_string(leftOver) + " more bytes)";
    return false;
  }
  // Cuts off the unused zeros. A result below the limit passes here and is refused by the caller's
  // size check.
  out->resize(made);
  return true;
}

}  // namespace

bool ParseCsvGids(const char* text, std::size_t cells, std::vector<uint32_t>* gids, std::string* error) {
  gids->clear();
  const char* c = text;
  for (;;) {
    while (IsBlank(*c)) ++c;
    if (*c == '\0') break;  // the end, also after one comma following the last number
    if (*c < '0' || *c > '9') {
      *error = "the layer's CSV data holds something other than numbers and commas";
      return false;
    }
    uint64_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
      value = value * 10 + static_cast<uint64_t>(*c - '0');
      // Checked at each digit, so the 64-bit value cannot overflow however long the number is.
      if (value > UINT32_MAX) {
        *error = "the layer's CSV data holds a number above 32 bits";
        return false;
      }
    }
    // Checked before adding, so a long text never grows the vector beyond `cells`.
    if (gids->size() == cells) {
      *error = "the layer's CSV data holds more than " + std::to_string(cells) + " cells";
      return false;
    }
    gids->push_back(static_cast<uint32_t>(value));
    while (IsBlank(*c)) ++c;
    if (*c == '\0') break;
    if (*c != ',') {
      *error = "the layer's CSV data holds something other than numbers and commas";
      return false;
    }
    ++c;
  }
  if (gids->size() != cells) {
    *error = "the layer's CSV data holds " + std::to_string(gids->size()) + " cells, not " + std::to_string(cells);
    return false;
  }
  return true;
}

bool DecodeBase64Gids(const char* text, const std::string& compression, std::size_t cells,
                      std::vector<uint32_t>* gids, std::string* error) {
  if (compression == "zstd") {
    *error = "the layer's data is compressed with zstd, which is not read; save the map with zlib, gzip or no "
             "compression";
    return false;
  }
  if (!compression.empty() && compression != "zlib" && compression != "gzip") {
    *error = "the layer's data has an unknown compression \"" + compression + "\"";
    return false;
  }
  const std::size_t bytes = 4 * cells;
  std::vector<uint8_t> decoded;
  if (!DecodeBase64(text, &decoded, error)) return false;
  if (!compression.empty()) {
    std::vector<uint8_t> inflated;
    if (!Inflate(decoded, bytes, &inflated, error)) return false;
    decoded.swap(inflated);
  }
  if (decoded.size() != bytes) {
    *error = "the layer's data holds " + std::to_string(decoded.size()) + " bytes, not " + std::to_string(bytes) +
             " (" + std::to_string(cells) + " cells)";
    return false;
  }
  gids->resize(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    // Joined by shifts, so the host's byte order does not matter: the bytes 5, 0, 0, 128 give
    // 0x80000005.
    const uint8_t* b = decoded.data() + 4 * i;
    (*gids)[i] = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  }
  return true;
}
