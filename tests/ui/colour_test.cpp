#include "ui/platform/colour.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(Colour, ConvertsBgrWordsToRgb565) {
  struct Case {
    Colour colour;
    Pixel565 expected;
  };
  const Case cases[] = {
      {0x000000, 0x0000},
      {0xFFFFFF, 0xFFFF},
      {0x0000FF, 0xF800},  // red is the low byte
      {0x00FF00, 0x07E0},
      {0xFF0000, 0x001F},  // blue is the high byte
      {0xDCDCDC, 0xDEFB},  // grid grey: 220>>3=27, 220>>2=55
      {0x646464, 0x632C},
      {0x070307, 0x0000},  // low bits are dropped, not rounded
      {0x080408, 0x0821},
      {0x12345678, 0x7AA6},  // the top byte is ignored: 0x78>>3=15, 0x56>>2=21, 0x34>>3=6
  };
  for (const Case& c : cases)
    EXPECT_EQ(rgb565(c.colour), c.expected) << std::hex << "colour 0x" << c.colour;
}

TEST(Colour, ExpandsRgb565WithZeroLowBits) {
  EXPECT_EQ(colourOf565(0xFFFF), rgbColour(248, 252, 248));
  EXPECT_EQ(colourOf565(0xF800), rgbColour(248, 0, 0));
  EXPECT_EQ(colourOf565(0x001F), rgbColour(0, 0, 248));
}

TEST(Colour, BlendsByCoverage) {
  const Pixel565 white = 0xFFFF, black = 0x0000;
  EXPECT_EQ(blend565(white, black, 0), white);
  EXPECT_EQ(blend565(white, black, 255), black);
  const Pixel565 half = blend565(black, white, 128);
  EXPECT_EQ(half >> 11, 16);           // red 31 * 128 / 255 rounded
  EXPECT_EQ((half >> 5) & 0x3F, 32);   // green 63 * 128 / 255 rounded
  EXPECT_EQ(half & 0x1F, 16);
}

}  // namespace
}  // namespace vantrel
