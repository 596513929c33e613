/*
 * Turns cell gids into the text of a Tiled layer: each gid becomes four bytes, the bytes are
 * compressed if a compression is named, and their base64 text is wrapped in a data element.
 * Base64DataOfGids runs the whole chain, while ReplacedOnce edits any text and throws if its
 * target is missing.
 */
#include "tests/support/tiled_data.h"

#include <zlib.h>

#include <stdexcept>

std::vector<uint8_t> LittleEndianGids(const std::vector<uint32_t>& gids) {
  std::vector<uint8_t> bytes;
  // The low byte goes first: 0x01020304 becomes 04 03 02 01.
  for (uint32_t gid : gids)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(gid >> shift));
  return bytes;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes, int windowBits) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // deflate is called once, so `out` must have room for the whole result; any status but
  // Z_STREAM_END means it did not finish.
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Frees zlib's state before the status check, so the throw does not leak it.
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string Base64Text(const std::vector<uint8_t>& bytes) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit letters. Missing bytes count as 0 and their
    // letters become '=': the single byte 0x01 gives "AQ==".
    const uint32_t n = uint32_t{bytes[i]} << 16 | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kLetters[n >> 18 & 63];
    text += kLetters[n >> 12 & 63];
    text += i + 1 < bytes.size() ? kLetters[n >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kLetters[n & 63] : '=';
  }
  return text;
}

std::string Base64DataElement(const std::string& compression, const std::vector<uint8_t>& bytes) {
  return "<data encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\"") +
         ">\n   " + Base64Text(bytes) + "\n  </data>";
}

std::string Base64DataOfGids(const std::string& compression, const std::vector<uint32_t>& gids) {
  const std::vector<uint8_t> raw = LittleEndianGids(gids);
  return Base64DataElement(compression, compression.empty() ? raw : Deflated(raw, compression == "gzip" ? 31 : 15));
}

std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" to replace");
  text.replace(at, from.size(), to);
  return text;
}
