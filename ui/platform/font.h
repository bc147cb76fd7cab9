// Font: the interface text is measured and drawn with.
//
// A font hands out glyphs as 8-bit coverage bitmaps placed relative to the pen
// on the baseline; the frame buffer blends them in the text colour, so a font
// never touches pixels itself. Two implementations exist: the FreeType font on
// DejaVu Sans (freetype_font.h) and a fixed bitmap font with fixed metrics for
// headless tests (test_font.h). Characters are WString codes, including the
// private sign codes of CharCode, which each font maps to its own glyphs.
#pragma once

#include "core/wstring.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct Glyph {
  int width = 0;     // bitmap columns
  int height = 0;    // bitmap rows
  int left = 0;      // pen x to the first bitmap column
  int top = 0;       // baseline up to the first bitmap row
  int advance = 0;   // pen advance in pixels
  std::vector<uint8_t> coverage;  // width * height, 0 transparent .. 255 solid
};

class Font {
 public:
  virtual ~Font() = default;

  // Line height: ascent plus descent plus line gap, in pixels.
  virtual int height() const = 0;
  // Baseline distance from the top of a line.
  virtual int ascent() const = 0;
  // The glyph of a character; never null (unknown characters get a substitute).
  virtual const Glyph& glyph(WChar c) = 0;

  int descent() const { return height() - ascent(); }
  int charWidth(WChar c) { return glyph(c).advance; }
  int textWidth(WStringView text);
};

// The fonts of one screen scale: normal and bold text, and the small size used
// for exponents and subscripts. Owned by whoever draws (the application, or a
// headless tool); the printer borrows them.
struct FontSet {
  Font* normal = nullptr;
  Font* bold = nullptr;
  Font* small = nullptr;
};

// Unicode character shown for a WString code: the private sign codes map to
// their mathematical signs, every other code to itself.
char32_t displayCharacter(WChar c);

}  // namespace vantrel
