// The PNG files mirk writes and the deflate stream inside them, read back by zlib and libpng.
#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "render/deflate_stream.h"
#include "render/png_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The caller must check status as well as the bytes: zlib reports a cut or damaged stream only
// there.
Bytes Inflate(const Bytes& stream, std::size_t expectedSize, int* status) {
  Bytes out(expectedSize + 1);  // one byte more: a stream that inflates too long shows
  // zlib reads length as the room in out and overwrites it with the count produced, which the
  // resize below then trims to.
  uLongf length = out.size();
  *status = uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
  out.resize(length);
  return out;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct DeflateCase {
  std::string name;
  Bytes data;
  std::size_t rowBytes;
};

// The standard fixes the sequence mt19937 gives for a seed, so a failing case fails again with the
// same bytes.
Bytes Random(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// A sequence of 8-byte chunks chosen from a few kinds, as the rows of a picture of blocks are.
Bytes Blocks(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  // Ten kinds of 8 bytes each. The seed differs from the one that picks the kinds, so contents and
  // choices come from separate sequences.
  const Bytes kinds = Random(80, seed + 1);
  Bytes bytes;
  while (bytes.size() < size) {
    const std::size_t kind = random() % 10;
    bytes.insert(bytes.end(), kinds.begin() + 8 * kind, kinds.begin() + 8 * kind + 8);
  }
  bytes.resize(size);
  return bytes;
}

// Unique bytes, then the same again 40000 bytes later: farther back than a match may reach.
Bytes RepeatBeyondTheWindow() {
  Bytes bytes = Random(40000, 7);
  // Copied out first because a vector may not insert a range of its own elements.
  const Bytes again(bytes.begin(), bytes.begin() + 1000);
  bytes.insert(bytes.end(), again.begin(), again.end());
  return bytes;
}

class DeflateRoundTrip : public ::testing::TestWithParam<DeflateCase> {};

TEST_P(DeflateRoundTrip, InflatesToTheSameBytes) {
  const DeflateCase& c = GetParam();
  const Bytes stream = DeflatePictureRows(c.data.data(), c.data.size(), c.rowBytes);
  int status = 0;
  EXPECT_EQ(Inflate(stream, c.data.size(), &status), c.data);
  EXPECT_EQ(status, Z_OK);
  // Two header bytes, at most nine bits for each literal, then room for the block's own codes,
  // rounding and the four-byte checksum. For 70000 random bytes that is 78760.
  EXPECT_LE(stream.size(), 2 + c.data.size() + c.data.size() / 8 + 8);
}

INSTANTIATE_TEST_SUITE_P(
    Picture, DeflateRoundTrip,
    ::testing::Values(DeflateCase{"Empty", {}, 1}, DeflateCase{"OneByte", {0x42}, 1},
                      DeflateCase{"ThreeEqualBytes", {9, 9, 9}, 3},
                      DeflateCase{"RandomBytesAreLiteralsOfNineBitsAtMost", Random(70000, 1), 500},
                      DeflateCase{"OneLongRun", Bytes(100000, 0x11), 1000},
                      DeflateCase{"ChunksOfBlocks", Blocks(300000, 3), 1129},
                      DeflateCase{"RowsWiderThanTheWindow", Blocks(200000, 4), 40000},
                      DeflateCase{"RepeatBeyondTheWindow", RepeatBeyondTheWindow(), 0}),
    [](const ::testing::TestParamInfo<DeflateCase>& row) { return row.param.name; });

TEST(DeflatePictureRows, AMatchOfEveryLengthAndManyDistances) {
  // A pattern that repeats at growing distances, with runs of every length from 3 to 300.
  Bytes data = Random(300, 11);
  for (std::size_t length = 3; length <= 300; ++length) {
    // The distance back never exceeds 97 * 300 = 29100, inside deflate's window of 32768. For
    // length 3 it is 291 % 300, so the copy starts at byte 9.
    const std::size_t from = data.size() - (length * 97 % data.size());
    for (std::size_t i = 0; i < length; ++i) data.push_back(data[from + i]);
    data.push_back(static_cast<uint8_t>(length));
  }
  const Bytes stream = DeflatePictureRows(data.data(), data.size(), 0);
  int status = 0;
  EXPECT_EQ(Inflate(stream, data.size(), &status), data);
  // The data ends at 45745 bytes, so the stream must stay under 11436, far less than literals
  // alone could reach.
  EXPECT_LT(stream.size(), data.size() / 4) << "the repeats are found";
}

struct PngCase {
  std::string name;
  int colours;
  int width;
  int bitDepth;  // what the file is to hold
};

class PngFiles : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngFiles, ReadBackPixelForPixelAtTheSmallestDepth) {
  const PngCase& c = GetParam();
  IndexedImage image;
  image.width = c.width;
  image.height = 5;
  // The lowest byte is 3 * i modulo 256, different for each i below 256, so no two entries are
  // alike and a wrong index shows as a wrong colour.
  for (int i = 0; i < c.colours; ++i) image.palette.push_back(static_cast<uint32_t>(0x010203 * i + 0x400000));
  for (int i = 0; i < image.width * image.height; ++i) image.pixels.push_back(static_cast<uint8_t>((i * 7 + i / 3) % c.colours));

  // A writable array, since mkdtemp puts the chosen name over the X's.
  char folder[] = "/tmp/mirk-png-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/p.png";
  std::string error;
  ASSERT_TRUE(WritePngFile(path, image, &error)) << error;

  png_image read;
  // libpng requires the struct zeroed and its version set before reading begins.
  std::memset(&read, 0, sizeof read);
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str())) << read.message;
  // Checked before the next line overwrites it: here format still describes the file, which must
  // hold a palette without alpha.
  EXPECT_EQ(read.format, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP);
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: three bytes a pixel
  // instead of one index.
  read.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgb.data(), 0, nullptr)) << read.message;
  EXPECT_EQ(rgb, RgbPixels(image));

  // The bit depth is byte 24 of the file, in the header chunk.
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Signature 8, chunk length 4, type 4, width 4 and height 4 make 24 bytes before the depth.
  uint8_t head[25];
  ASSERT_EQ(std::fread(head, 1, sizeof head, file), sizeof head);
  std::fclose(file);
  EXPECT_EQ(head[24], c.bitDepth);
  // rmdir removes only an empty folder, so the file goes first.
  unlink(path.c_str());
  rmdir(folder);
}

// Colour counts sit on both sides of the limits 4 and 16. Many widths end a row inside a byte: 13
// pixels of one bit leave three bits over.
INSTANTIATE_TEST_SUITE_P(Picture, PngFiles,
                         ::testing::Values(PngCase{"OneColour", 1, 9, 1}, PngCase{"TwoColoursOddWidth", 2, 13, 1},
                                           PngCase{"FourColours", 4, 7, 2}, PngCase{"FiveColours", 5, 17, 4},
                                           PngCase{"SixteenColoursWide", 16, 1001, 4},
                                           PngCase{"SeventeenColours", 17, 3, 8}, PngCase{"AllColours", 256, 40, 8}),
                         [](const ::testing::TestParamInfo<PngCase>& row) { return row.param.name; });

}  // namespace
