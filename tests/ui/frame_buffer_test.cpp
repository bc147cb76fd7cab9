#include "support/frame_hash.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantrel {
namespace {

constexpr Colour kInk = 0x0000FF;  // red
constexpr Pixel565 kInk565 = 0xF800;

int inkCount(const FrameBuffer& fb) {
  int n = 0;
  for (Pixel565 p : fb.pixels()) n += p == kInk565;
  return n;
}

TEST(FrameBuffer, RejectsImpossibleSizes) {
  FrameBuffer fb;
  EXPECT_FALSE(fb.resize(0, 10));
  EXPECT_FALSE(fb.resize(-5, 10));
  EXPECT_FALSE(fb.resize(FrameBuffer::kMaxSide + 1, 1));
  EXPECT_EQ(fb.width(), 0);
  fb.setPixel(0, 0, kInk);  // drawing into an empty buffer is harmless
  fb.line(-10, -10, 10, 10, kInk);
  EXPECT_TRUE(fb.resize(3, 2));
  EXPECT_EQ(fb.pixels().size(), 6u);
}

TEST(FrameBuffer, StraightLinesAndRectanglesCoverExactlyTheirPixels) {
  FrameBuffer fb(20, 10);
  fb.horizontalLine(15, 2, 3, kInk);  // end points in either order, inclusive
  EXPECT_EQ(inkCount(fb), 14);
  EXPECT_EQ(fb.pixel(2, 3), kInk565);
  EXPECT_EQ(fb.pixel(15, 3), kInk565);
  fb.fill(Colours::Black);
  fb.verticalLine(4, 8, 1, kInk);
  EXPECT_EQ(inkCount(fb), 8);
  fb.fill(Colours::Black);
  fb.fillRect(3, 2, 5, 4, kInk);
  EXPECT_EQ(inkCount(fb), 20);
  EXPECT_EQ(fb.pixel(7, 5), kInk565);
  EXPECT_EQ(fb.pixel(8, 5), 0);
  fb.fill(Colours::Black);
  fb.frameRect(0, 0, 5, 4, kInk);
  EXPECT_EQ(inkCount(fb), 14);
  EXPECT_EQ(fb.pixel(2, 2), 0);
}

TEST(FrameBuffer, GeneralLineHitsBothEndsAndStaysConnected) {
  FrameBuffer fb(32, 32);
  fb.line(1, 2, 29, 17, kInk);
  EXPECT_EQ(fb.pixel(1, 2), kInk565);
  EXPECT_EQ(fb.pixel(29, 17), kInk565);
  EXPECT_EQ(inkCount(fb), 29);  // one pixel per column of an x-major line
  fb.fill(Colours::Black);
  fb.line(5, 30, 9, 0, kInk);
  EXPECT_EQ(inkCount(fb), 31);  // one pixel per row of a y-major line
}

TEST(FrameBuffer, ClipsEveryPrimitiveWithoutStalling) {
  FrameBuffer fb(16, 12);
  fb.setClip(Rect{2, 2, 10, 8});
  fb.fillRect(-100, -100, 1000, 1000, kInk);
  EXPECT_EQ(inkCount(fb), 8 * 6);
  EXPECT_EQ(fb.pixel(1, 1), 0);
  fb.resetClip();
  fb.fill(Colours::Black);
  // Extreme coordinates: must finish at once and only draw inside.
  fb.line(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2, kInk);
  fb.line(-2000000000, 5, 2000000000, 6, kInk);
  fb.horizontalLine(INT_MIN, INT_MAX, 11, kInk);
  fb.circle(8, 6, INT_MAX / 2, kInk);
  fb.fillCircle(INT_MIN + 5, 6, 3, kInk);
  fb.fillRect(INT_MAX - 2, 0, INT_MAX, 5, kInk);
  EXPECT_GT(inkCount(fb), 0);
  fb.fill(Colours::Black);
  fb.line(-50, -50, 65, 65, kInk);  // passes through the diagonal
  for (int i = 0; i < 12; ++i) EXPECT_EQ(fb.pixel(i, i), kInk565) << i;
}

TEST(FrameBuffer, CirclesAreSymmetricAndClosed) {
  FrameBuffer fb(41, 41);
  fb.circle(20, 20, 15, kInk);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) {
      ASSERT_EQ(fb.pixel(x, y), fb.pixel(40 - x, y)) << x << "," << y;
      ASSERT_EQ(fb.pixel(x, y), fb.pixel(y, x)) << x << "," << y;
    }
  EXPECT_EQ(fb.pixel(20, 5), kInk565);
  EXPECT_EQ(fb.pixel(35, 20), kInk565);
  EXPECT_EQ(fb.pixel(20, 20), 0);
  // Every row the circle spans has ink on both sides (closed outline).
  for (int y = 5; y <= 35; ++y) {
    int n = 0;
    for (int x = 0; x < 41; ++x) n += fb.pixel(x, y) == kInk565;
    EXPECT_GE(n, 1) << y;
  }
  FrameBuffer disc(41, 41);
  disc.fillCircle(20, 20, 15, kInk);
  const int area = inkCount(disc);
  EXPECT_NEAR(area, 3.14159 * 15.5 * 15.5, 40);
  for (int y = 0; y < 41; ++y)  // the outline lies within the disc
    for (int x = 0; x < 41; ++x) {
      if (fb.pixel(x, y) == kInk565) {
        EXPECT_EQ(disc.pixel(x, y), kInk565) << x << "," << y;
      }
    }
}

TEST(FrameBuffer, TextBlendsGlyphsAtTheBaseline) {
  TestFont font(12);  // advance 6, ascent 9, glyph 5 x 8 from row 1
  FrameBuffer fb(30, 12);
  fb.fill(Colours::White);
  EXPECT_EQ(fb.drawText(font, 2, 0, u"a b", kInk), 18);
  EXPECT_EQ(fb.pixel(2, 1), kInk565);
  EXPECT_EQ(fb.pixel(6, 8), kInk565);
  EXPECT_EQ(fb.pixel(7, 8), 0xFFFF);   // gap column
  EXPECT_EQ(fb.pixel(2, 9), 0xFFFF);   // below the baseline
  EXPECT_EQ(fb.pixel(10, 4), 0xFFFF);  // the space
  EXPECT_EQ(fb.pixel(14, 4), kInk565);
}

// Pins the exact pixels of all primitives together on a small buffer.
TEST(FrameBuffer, PrimitivesSceneHash) {
  FrameBuffer fb(64, 48);
  TestFont font(10);
  fb.fill(Colours::White);
  fb.fillRect(4, 4, 20, 10, 0x336699);
  fb.frameRect(2, 2, 24, 14, Colours::Black);
  fb.line(0, 47, 63, 20, Colours::Blue);
  fb.line(60, 0, 40, 47, Colours::Green);
  fb.circle(44, 24, 12, kInk);
  fb.fillCircle(12, 34, 7, 0x808080);
  fb.horizontalLine(-5, 70, 46, Colours::Black);
  fb.verticalLine(62, -3, 50, Colours::Black);
  fb.drawText(font, 30, 2, u"x+1", Colours::Black);
  fb.blendPixel(1, 1, 0xF800, 128);
  EXPECT_EQ(frameHash(fb), 10583814892742890217ull) << "update only after checking the picture";
}

}  // namespace
}  // namespace vantrel
