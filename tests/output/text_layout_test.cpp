#include "output/text_layout.h"

#include "ui/platform/frame_buffer.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// TestFont(12): every character advances 6, so a placed character advances 7.
constexpr Colour kDefault = rgbColour(1, 2, 3);
constexpr Colour kRed = rgbColour(255, 0, 0);
constexpr Colour kBlue = rgbColour(0, 0, 255);
constexpr Colour kMagenta = rgbColour(255, 0, 255);
constexpr Colour kGreen = rgbColour(0, 255, 0);

std::u16string codes(const std::vector<PlacedChar>& placed) {
  std::u16string s;
  for (const PlacedChar& p : placed) s += p.code;
  return s;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutOptions options() const {
    TextLayoutOptions o;
    o.defaultColour = kDefault;
    o.markup = true;
    return o;
  }
  TestFont m_font{12};
};

TEST_F(TextLayoutTest, ColourTagsChangeTheColourAndAreNotPlaced) {
  auto placed = layoutText(m_font, u"[red]x[/]y", options());
  ASSERT_EQ(codes(placed), u"xy");
  EXPECT_EQ(placed[0].colour, kRed);
  EXPECT_EQ(placed[1].colour, kDefault);
  EXPECT_EQ(placed[0].source, 5);
  EXPECT_EQ(placed[1].x, 7);

  // A bracketed word that is no tag, and an unterminated tag, stay text.
  placed = layoutText(m_font, u"[word]x[blue", options());
  EXPECT_EQ(codes(placed), u"[word]x[blue");
  for (const PlacedChar& p : placed) EXPECT_EQ(p.colour, kDefault);

  // Without mark-up the tags are plain text; tags are case-sensitive.
  TextLayoutOptions plain = options();
  plain.markup = false;
  EXPECT_EQ(codes(layoutText(m_font, u"[red]x", plain)), u"[red]x");
  EXPECT_EQ(codes(layoutText(m_font, u"[RED]x", options())), u"[RED]x");
  // Every tag of the table is recognised.
  placed = layoutText(m_font,
                      u"[green]a[yellow]b[red]c[magenta]d[white]e[blue]f[darkgray]g[lightgray]h",
                      options());
  ASSERT_EQ(codes(placed), u"abcdefgh");
  EXPECT_EQ(placed[6].colour, rgbColour(50, 50, 50));
  EXPECT_EQ(placed[7].colour, rgbColour(200, 200, 200));
}

TEST_F(TextLayoutTest, BracketsTakeTheColourOfTheirDepth) {
  TextLayoutOptions o = options();
  o.bracketColouring = true;
  auto placed = layoutText(m_font, u"((a))", o);
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[0].colour, kBlue);
  EXPECT_EQ(placed[4].colour, kBlue);
  EXPECT_EQ(placed[1].colour, kMagenta);
  EXPECT_EQ(placed[3].colour, kMagenta);
  EXPECT_EQ(placed[2].colour, kDefault);
  placed = layoutText(m_font, u"(((())))", o);
  EXPECT_EQ(placed[2].colour, kGreen);
  EXPECT_EQ(placed[3].colour, kBlue);  // depth 3 wraps around
  EXPECT_EQ(placed[4].colour, kBlue);
  // An unmatched closing bracket keeps the text colour and breaks nothing.
  placed = layoutText(m_font, u")(", o);
  EXPECT_EQ(placed[0].colour, kDefault);
  EXPECT_EQ(placed[1].colour, kBlue);
}

TEST_F(TextLayoutTest, LongTextsAreCutTo1999Characters) {
  TextLayoutOptions o = options();
  EXPECT_EQ(layoutText(m_font, std::u16string(2500, u'a'), o).size(), 1999u);
  EXPECT_EQ(layoutText(m_font, std::u16string(2000, u'a'), o).size(), 2000u);
  EXPECT_EQ(layoutText(m_font, std::u16string(2001, u'a'), o).size(), 1999u);
}

TEST_F(TextLayoutTest, LineEndsAndTheBottomLimit) {
  TextLayoutOptions o = options();
  o.left = 3;
  o.lineHeight = 15;
  o.bottom = 30;
  auto placed = layoutText(m_font, u"ab\ncd\nef\ngh\n", o);
  ASSERT_EQ(codes(placed), u"abcdef");  // the line at y = 45 is below the limit
  EXPECT_EQ(placed[2].x, 3);
  EXPECT_EQ(placed[2].y, 15);
  EXPECT_EQ(placed[5].y, 30);
  o.lowerCase = true;
  EXPECT_EQ(codes(layoutText(m_font, u"Sin(X)", o)), u"sin(x)");
}

TEST_F(TextLayoutTest, WrapMovesTheLastWordToTheNextLine) {
  TextLayoutOptions o = options();
  o.wrap = true;
  o.right = 7 * 10;  // ten characters per line
  auto placed = layoutText(m_font, u"abc defghijk", o);
  ASSERT_EQ(codes(placed), u"abc defghijk");
  EXPECT_EQ(placed[4].x, 0);  // "defghijk" starts the second line whole
  EXPECT_EQ(placed[4].y, 12);
  EXPECT_EQ(placed[3].y, 0);  // the space stays on the first line

  // A word longer than the line breaks at the character.
  placed = layoutText(m_font, u"abcdefghijklmn", o);
  ASSERT_EQ(placed.size(), 14u);
  EXPECT_EQ(placed[9].y, 0);
  EXPECT_EQ(placed[10].x, 0);
  EXPECT_EQ(placed[10].y, 12);

  // The colour in force at the break comes back with the moved word.
  placed = layoutText(m_font, u"abc [red]de[/]fghijk", o);
  ASSERT_EQ(codes(placed), u"abc defghijk");
  EXPECT_EQ(placed[4].colour, kRed);
  EXPECT_EQ(placed[4].y, 12);
  EXPECT_EQ(placed[6].colour, kDefault);

  // A right margin narrower than one character still places every character.
  o.right = 3;
  EXPECT_EQ(layoutText(m_font, u"abc", o).size(), 3u);
}

TEST_F(TextLayoutTest, HitTestFindsTheCharacterUnderThePoint) {
  TextLayoutOptions o = options();
  auto placed = layoutText(m_font, u"ab\ncd", o);
  EXPECT_EQ(hitTest(placed, 12, 1, 1), 0);
  EXPECT_EQ(hitTest(placed, 12, 8, 13), 3);
  EXPECT_EQ(hitTest(placed, 12, 100, 13), 3);  // right of the line: its last character
  EXPECT_EQ(hitTest(placed, 12, 1, 40), -1);
  // The caret before each source character, tags skipped.
  placed = layoutText(m_font, u"a[red]b\nc", o);
  EXPECT_EQ(caretPosition(placed, o, 0).x, 0);
  EXPECT_EQ(caretPosition(placed, o, 1).x, 7);  // inside the tag: before "b"
  EXPECT_EQ(caretPosition(placed, o, 6).x, 7);
  EXPECT_EQ(caretPosition(placed, o, 8).y, 12);
  EXPECT_EQ(caretPosition(placed, o, 9).x, 7);  // after the end of the text
  EXPECT_EQ(caretPosition({}, o, 0).x, 0);
}

TEST_F(TextLayoutTest, DrawsEachCharacterInItsColour) {
  FrameBuffer fb(30, 12);
  fb.fill(Colours::White);
  drawPlacedText(fb, m_font, layoutText(m_font, u"[red]a[/][blue]b", options()));
  EXPECT_EQ(fb.pixel(2, 5), rgb565(kRed));
  EXPECT_EQ(fb.pixel(9, 5), rgb565(kBlue));
}

}  // namespace
}  // namespace vantrel
