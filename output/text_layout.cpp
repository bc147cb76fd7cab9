#include "output/text_layout.h"

#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"

#include <array>
#include <cstdlib>

namespace vantrel {
namespace {

struct Tag {
  WStringView name;  // without the brackets; "/" returns to the default colour
  Colour colour;
};

constexpr std::array<Tag, 8> kTags{{
    {u"green", rgbColour(0, 255, 0)},
    {u"yellow", rgbColour(255, 255, 0)},
    {u"red", rgbColour(255, 0, 0)},
    {u"magenta", rgbColour(255, 0, 255)},
    {u"white", rgbColour(255, 255, 255)},
    {u"blue", rgbColour(0, 0, 255)},
    {u"darkgray", rgbColour(50, 50, 50)},
    {u"lightgray", rgbColour(200, 200, 200)},
}};

// Nesting depth modulo 3 gives the colour of a round bracket.
constexpr std::array<Colour, 3> kBracketColours{rgbColour(0, 0, 255), rgbColour(255, 0, 255),
                                                rgbColour(0, 255, 0)};

// State that wrapping must restore when it goes back to a break character.
struct Pen {
  size_t next = 0;  // index of the next source character
  int x = 0;
  int y = 0;
  Colour colour = 0;
  int depth = 0;
  size_t lineStart = 0;  // placed index of the first character of the line
};

// Length of the tag starting at text[i] ("[" ... "]") and its colour; 0 when
// the text there is not a known tag.
size_t matchTag(WStringView text, size_t i, Colour defaultColour, Colour& colour) {
  const size_t close = text.find(u']', i + 1);
  if (close == WStringView::npos) return 0;
  const WStringView name = text.substr(i + 1, close - i - 1);
  if (name == u"/") {
    colour = defaultColour;
    return close - i + 1;
  }
  for (const Tag& t : kTags)
    if (t.name == name) {
      colour = t.colour;
      return close - i + 1;
    }
  return 0;
}

}  // namespace

std::vector<PlacedChar> layoutText(Font& font, WStringView text, const TextLayoutOptions& o) {
  if (text.size() > kMaxTextLength) text = text.substr(0, kMaxTextLength - 1);
  const int lineHeight = o.lineHeight > 0 ? o.lineHeight : font.height();
  std::vector<PlacedChar> placed;
  placed.reserve(text.size());

  Pen pen;
  pen.x = o.left;
  pen.y = o.top;
  pen.colour = o.defaultColour;
  bool haveBreak = false;
  Pen afterBreak;  // the state just after the last break character of the line

  auto newLine = [&](Pen& p) {
    p.x = o.left;
    p.y += lineHeight;
    p.lineStart = placed.size();
  };

  while (pen.next < text.size()) {
    const size_t i = pen.next;
    WChar c = text[i];
    if (c == u'\n') {
      ++pen.next;
      if (pen.next == text.size()) break;  // a final line end adds no line
      newLine(pen);
      haveBreak = false;
      if (pen.y > o.bottom) break;
      continue;
    }
    if (o.markup && c == u'[') {
      Colour colour;
      if (const size_t length = matchTag(text, i, o.defaultColour, colour)) {
        pen.colour = colour;
        pen.next += length;
        continue;
      }
    }
    Colour colour = pen.colour;
    int depth = pen.depth;
    if (o.bracketColouring) {
      if (c == u'(') {
        colour = kBracketColours[size_t(depth % 3)];
        ++depth;
      } else if (c == u')' && depth > 0) {
        --depth;
        colour = kBracketColours[size_t(depth % 3)];
      }
    }
    if (o.lowerCase && c >= u'A' && c <= u'Z') c = WChar(c + (u'a' - u'A'));
    int advance = font.charWidth(c) + 1;
    if (i + 1 < text.size()) advance += o.letterSpacing;

    if (o.wrap && pen.x + advance > o.right && pen.x > o.left) {
      if (haveBreak && afterBreak.lineStart == pen.lineStart && afterBreak.next < i) {
        // Move the word begun after the last break character to a new line.
        size_t keep = pen.lineStart;
        while (keep < placed.size() && placed[keep].source < int(afterBreak.next)) ++keep;
        placed.resize(keep);
        pen = afterBreak;
      }
      newLine(pen);
      haveBreak = false;
      if (pen.y > o.bottom) break;
      continue;  // lay the character (or the word) out again on the new line
    }

    placed.push_back(PlacedChar{pen.x, pen.y, advance, colour, c, int(i)});
    pen.x += advance;
    pen.depth = depth;
    ++pen.next;
    if (o.breakCharacters.find(text[i]) != WStringView::npos) {
      haveBreak = true;
      afterBreak = pen;
    }
  }
  return placed;
}

void drawPlacedText(FrameBuffer& fb, Font& font, const std::vector<PlacedChar>& placed) {
  for (const PlacedChar& p : placed) fb.drawChar(font, p.x, p.y, p.code, p.colour);
}

Caret caretPosition(const std::vector<PlacedChar>& placed, const TextLayoutOptions& options,
                    int sourceIndex) {
  Caret caret{options.left, options.top};
  for (const PlacedChar& p : placed) {
    if (p.source >= sourceIndex) return Caret{p.x, p.y};
    caret = Caret{p.x + p.advance, p.y};
  }
  return caret;
}

int hitTest(const std::vector<PlacedChar>& placed, int lineHeight, int x, int y) {
  int best = -1;
  int bestDistance = 0;
  for (size_t k = 0; k < placed.size(); ++k) {
    const PlacedChar& p = placed[k];
    if (y < p.y || y >= p.y + lineHeight) continue;
    if (x >= p.x && x < p.x + p.advance) return int(k);
    const int d = x < p.x ? p.x - x : x - (p.x + p.advance) + 1;
    if (best < 0 || d < bestDistance) {
      best = int(k);
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace vantrel
