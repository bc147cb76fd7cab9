/*
 * Measures text by adding up glyph advances, and maps the private sign codes of CharCode to the
 * Unicode signs a font is asked to draw.
 */
#include "ui/platform/font.h"

namespace vantrel {

// Only advances are added, with no kerning or bitmap overhang, so the width matches where drawText
// leaves the pen; an empty text gives 0.
int Font::textWidth(WStringView text) {
  int w = 0;
  for (WChar c : text) w += glyph(c).advance;
  return w;
}

char32_t displayCharacter(WChar c) {
  switch (c) {
    case CharCode::Integral: return U'\u222B';
    case CharCode::SquareRoot: return U'\u221A';
    case CharCode::Pi: return U'\u03C0';
    case CharCode::ExponentSign: return U'\u1D07';
    case CharCode::Gamma: return U'\u03B3';
    case CharCode::Infinity: return U'\u221E';
    case CharCode::Degree: return U'\u00B0';
    case CharCode::Angle: return U'\u2220';
    case CharCode::Phi: return U'\u03C6';
    case CharCode::E: return U'\u212F';
    case CharCode::ImaginaryUnit: return U'\u2148';
    case CharCode::Theta: return U'\u03B8';
    case CharCode::Division: return U'\u00F7';
    default: return c;
  }
}

}  // namespace vantrel
