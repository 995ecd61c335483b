/*
 * Decodes small pictures from the fuzzing corpus and compares the result byte for byte. Good files
 * come out as four bytes per pixel, red, green, blue and alpha, row by row; refused ones come out
 * as an empty image, not as an exception.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/image.h"
#include "engine/render/png_codec.h"

namespace {

// The two strings are joined by the compiler, so the macro has to be a string literal.
const std::string kPictures = TENARAI_SOURCE_DIR "/fuzz/corpus/picture/";

// A file that cannot be opened gives no bytes, which callers have to check for.
std::vector<std::uint8_t> bytesOf(const std::string& name) {
  std::ifstream in(kPictures + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngDecode, EveryColourTypeComesOutAsRgba) {
  // Colours are not multiplied by alpha: the last pixel of seed-rgba.png keeps 9, 9, 9 under alpha
  // 0. One-bit grey spreads to 0 and 255, and 16-bit channels come down to one byte.
  const struct {
    const char* file;
    int width, height;
    std::vector<std::uint8_t> pixels;
  } cases[] = {
      {"seed-grey1.png", 3, 2, {255, 255, 255, 255, 0,   0,   0,   255, 255, 255, 255, 255,
                                0,   0,   0,   255, 255, 255, 255, 255, 0,   0,   0,   255}},
      {"seed-grey-alpha.png", 2, 1, {10, 10, 10, 20, 200, 200, 200, 255}},
      {"seed-rgb-trns.png", 2, 1, {1, 2, 3, 0, 40, 50, 60, 255}},
      {"seed-palette.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 128}},
      {"seed-rgba16.png", 1, 1, {0x12, 0x56, 0x9a, 0xff}},
      {"seed-rgba.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const engine::Image image = engine::decodeImageFile(kPictures + c.file);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

// Each of these once hung the decoder, took gigabytes, or was decoded as
// another format than its name says.
TEST(PngDecode, HostileFilesAreRefused) {
  for (const char* file :
       {"repro-text-chunk-claims-2gb.png", "repro-huge-dimensions.png", "repro-over-side-limit.png",
        "repro-truncated.png", "repro-bad-crc.png", "repro-bmp-named-png.png"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> bytes = bytesOf(file);
    // A missing file would also decode to an empty image and pass as refused, so the bytes must be
    // there first.
    ASSERT_FALSE(bytes.empty());
    // Data in memory and a file by path are separate entry points, and both must refuse.
    EXPECT_TRUE(engine::decodeImageData(bytes).empty());
    EXPECT_TRUE(engine::decodeImageFile(kPictures + file).empty());
  }
  // Compressed data far beyond the rows is not inflated: the rows are read and the rest left.
  const engine::Image bomb = engine::decodeImageFile(kPictures + "repro-inflate-bomb.png");
  // The size is settled before the loop indexes the pixels; i * 4 + 3 is the alpha byte of pixel
  // i.
  ASSERT_EQ(bomb.width, 16);
  ASSERT_EQ(bomb.height, 16);
  for (int i = 0; i < 16 * 16; ++i) EXPECT_EQ(bomb.pixels[i * 4 + 3], 255);
}

TEST(PngDecode, OnlySmallRegularFilesAreRead) {
  const auto dir = std::filesystem::temp_directory_path() / ("png-decode-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string large = (dir / "large.png").string();
  std::filesystem::copy_file(kPictures + "seed-rgba.png", large);
  // A valid picture grown to one byte over the limit. Its start would still decode, so only the
  // file's size can be the reason for refusing it.
  std::filesystem::resize_file(large, engine::kMaxPictureFileBytes + 1);
  // /dev/zero has no end, so a reader that went on to the end of the file would never return.
  for (const std::string& path : {dir.string(), std::string("/dev/zero"), large, (dir / "none.png").string()})
    EXPECT_TRUE(engine::decodeImageFile(path).empty()) << path;
  std::filesystem::remove_all(dir);
}

}  // namespace
