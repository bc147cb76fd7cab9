/*
 * Tests the PNG writer on small frame buffers: converting RGB565 pixels to padded blue-green-red
 * rows, saving with an optional crop, writing rows given bottom-up, and reading files back. The
 * file tests write to per-process temporary names. Expected colours come from the frame buffer's
 * stored 565 values, not the colours first set.
 */
#include "ui/platform/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vantrel {
namespace {

// Per-process names: several checkouts may run the suite at the same time.
std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
}

TEST(PngWriter, ConvertsRgb565ToBlueGreenRedBytes) {
  FrameBuffer fb(2, 1);
  fb.setPixel(0, 0, Colours::White);
  fb.setPixel(1, 0, 0x0000FF);
  const std::vector<uint8_t> bgr = frameBufferToBgr(fb, 0, 1);
  ASSERT_EQ(bgr.size(), 8u);  // 6 bytes padded to 8
  // White in 565 keeps 5 bits of red and blue and 6 of green, so the channels come back as 31<<3 =
  // 248 and 63<<2 = 252.
  EXPECT_EQ(bgr[0], 248);
  EXPECT_EQ(bgr[1], 252);
  EXPECT_EQ(bgr[2], 248);
  EXPECT_EQ(bgr[3], 0);    // blue
  EXPECT_EQ(bgr[5], 248);  // red last
}

TEST(PngWriter, RoundTripKeepsEveryPixel) {
  FrameBuffer fb(7, 5);  // odd width exercises the row padding
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) fb.setPixel(x, y, rgbColour(uint8_t(x * 36), uint8_t(y * 60), 200));
  const std::string path = tempPath("vantrel_png_roundtrip.png");
  std::string error;
  ASSERT_TRUE(savePng(path, fb, std::nullopt, &error)) << error;
  PngImage image;
  ASSERT_TRUE(readPng(path, image, &error)) << error;
  ASSERT_EQ(image.width, 7);
  ASSERT_EQ(image.height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // The buffer keeps only 565 precision, so the reference is the stored pixel widened back,
      // not the colour passed to setPixel.
      const Colour expected = colourOf565(fb.pixel(x, y));
      // Read images are top-down rows of three bytes per pixel with no padding, so pixel (x, y)
      // starts at (y*7+x)*3.
      const uint8_t* p = &image.rgb[size_t(y * 7 + x) * 3];
      EXPECT_EQ(rgbColour(p[0], p[1], p[2]), expected) << x << "," << y;
    }
  std::remove(path.c_str());
}

TEST(PngWriter, CropTakesFullWidthRowsAndBottomUpFlips) {
  FrameBuffer fb(4, 6);
  fb.fill(Colours::White);
  fb.horizontalLine(0, 3, 2, Colours::Black);
  const std::string path = tempPath("vantrel_png_crop.png");
  ASSERT_TRUE(savePng(path, fb, Rect{2, 2, 3, 5}));
  PngImage image;
  ASSERT_TRUE(readPng(path, image));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.rgb[0], 0);                  // first row is the black line
  // 4*3*2 is the first byte of the third row, the crop's last.
  EXPECT_EQ(image.rgb[size_t(4 * 3 * 2)], 248);  // last row is white

  const std::vector<uint8_t> bgr = frameBufferToBgr(fb, 0, 6);
  ASSERT_TRUE(writePng(path, bgr.data(), 4, 6, true));
  ASSERT_TRUE(readPng(path, image));
  // With bottom-up input of six rows, the black row 2 lands at 6-1-2 = 3.
  EXPECT_EQ(image.rgb[size_t(4 * 3 * 3)], 0);  // row 2 from the top is now row 3
  EXPECT_EQ(image.rgb[size_t(4 * 3 * 2)], 248);
  std::remove(path.c_str());
}

TEST(PngWriter, FailuresReturnFalse) {
  FrameBuffer fb(4, 4);
  std::string error;
  EXPECT_FALSE(savePng("/nonexistent-folder/x.png", fb, std::nullopt, &error));
  EXPECT_FALSE(error.empty());
  // A crop with top equal to bottom has no rows and is refused.
  EXPECT_FALSE(savePng(tempPath("vantrel_empty.png"), fb, Rect{0, 3, 4, 3}));
  FrameBuffer empty;
  EXPECT_FALSE(savePng(tempPath("vantrel_empty.png"), empty, std::nullopt));
  if (std::filesystem::exists("/dev/full")) {  // a short write is reported
    EXPECT_FALSE(savePng("/dev/full", fb, std::nullopt, &error));
    EXPECT_EQ(error, "Write Error");
  }
  PngImage image;
  const std::string junk = tempPath("vantrel_junk.png");
  std::ofstream(junk) << "not a png";
  EXPECT_FALSE(readPng(junk, image));
  std::remove(junk.c_str());
}

}  // namespace
}  // namespace vantrel
