/* zlib's two checksums for the WebAssembly build, where no zlib library is at hand: the PNG
   writer takes crc32 and adler32 from zlib, and the BPS patches crc32. Nothing else of zlib is
   used by the code the page runs. Same declarations, same results as zlib's. */
#include <zlib.h>

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  static unsigned long table[256];
  if (table[1] == 0) {
    for (unsigned long n = 0; n < 256; ++n) {
      unsigned long c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  if (buf == Z_NULL) return 0;
  crc = ~crc & 0xFFFFFFFFUL;
  while (len-- != 0) crc = table[(crc ^ *buf++) & 0xFF] ^ (crc >> 8);
  return ~crc & 0xFFFFFFFFUL;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) {
  if (buf == Z_NULL) return 1;
  unsigned long a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
  while (len-- != 0) {
    a = (a + *buf++) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}
