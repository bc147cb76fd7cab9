/*
 * Tests the FreeType-backed font: opening a style at a pixel size, measuring text and caching
 * glyphs, separate glyphs for the calculator's sign codes, scaling the screen fonts, error
 * reports, and anti-aliased drawing into a FrameBuffer. Each test loads a real font file, either
 * through open or through the file that findFontFile returns.
 */
#include "ui/platform/freetype_font.h"
#include "ui/platform/frame_buffer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(FreeTypeFont, MeasuresAndCachesDejaVuSans) {
  std::string error;
  auto font = FreeTypeFont::open(FontStyle::Regular, 16, &error);
  ASSERT_TRUE(font) << error;
  EXPECT_GE(font->height(), 16);
  EXPECT_GT(font->ascent(), font->descent());
  EXPECT_GT(font->textWidth(u"WWW"), font->textWidth(u"iii"));  // proportional
  // Measuring the same text again must add no misses. The three W's give at least three hits.
  const uint64_t misses = font->cacheMisses();
  font->textWidth(u"WWW");
  EXPECT_EQ(font->cacheMisses(), misses);
  EXPECT_GE(font->cacheHits(), 3u);
}

TEST(FreeTypeFont, SpecialSignsHaveTheirOwnGlyphs) {
  auto font = FreeTypeFont::open(FontStyle::Regular, 16, nullptr);
  ASSERT_TRUE(font);
  const Glyph& question = font->glyph(u'?');
  for (WChar c : {CharCode::SquareRoot, CharCode::Pi, CharCode::E, CharCode::Gamma,
                  CharCode::ImaginaryUnit, CharCode::Theta, CharCode::Phi, CharCode::Infinity,
                  CharCode::Degree, CharCode::Angle, CharCode::Integral, CharCode::Division,
                  CharCode::ExponentSign}) {
    const Glyph& g = font->glyph(c);
    EXPECT_GT(g.advance, 0) << int(c);
    EXPECT_FALSE(g.coverage.empty()) << int(c);
    // A glyph with the same coverage as '?' is taken as a fallback, not the sign's own glyph.
    EXPECT_NE(g.coverage, question.coverage) << int(c) << " fell back to '?'";
  }
}

TEST(FreeTypeFont, ScaleEnlargesAllSizesAndBoldIsWider) {
  ScreenFonts one, two;
  std::string error;
  ASSERT_TRUE(one.load(1.0, &error)) << error;
  ASSERT_TRUE(two.load(2.0, &error)) << error;
  EXPECT_LT(one.fonts().small->height(), one.fonts().normal->height());
  // At scale 2 the normal height must be more than one and a half times the height at scale 1.
  EXPECT_GT(two.fonts().normal->height(), one.fonts().normal->height() * 3 / 2);
  EXPECT_GE(one.fonts().bold->textWidth(u"mass"), one.fonts().normal->textWidth(u"mass"));
}

TEST(FreeTypeFont, MissingFileGivesAClearError) {
  std::string error;
  EXPECT_FALSE(FreeTypeFont::openFile("/nonexistent/font.ttf", 16, &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  // A size of 0 is refused even for a font file that exists.
  EXPECT_FALSE(FreeTypeFont::openFile(findFontFile(FontStyle::Regular), 0, &error));
}

TEST(FreeTypeFont, DrawsAntiAliasedText) {
  auto font = FreeTypeFont::open(FontStyle::Regular, 16, nullptr);
  ASSERT_TRUE(font);
  FrameBuffer fb(60, font->height());
  fb.fill(Colours::White);
  fb.drawText(*font, 1, 0, u"x\u0088O", Colours::Black);
  int solid = 0, partial = 0;
  for (Pixel565 p : fb.pixels()) {
    solid += p == 0;
    partial += p != 0 && p != 0xFFFF;
  }
  EXPECT_GT(solid, 10);
  // solid counts pure black pixels and partial counts any shade between black and white.
  EXPECT_GT(partial, 10);  // edges are blended, not thresholded
}

}  // namespace
}  // namespace vantrel
