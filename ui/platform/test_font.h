// TestFont: a fixed bitmap font with fixed metrics for headless tests.
//
// Every character is a solid block one column narrower than its advance, from
// one row below the line top down to the baseline, so layouts and pixel
// checks do not depend on the installed fonts or the FreeType version. The
// space is blank. Metrics follow the height given at construction.
#pragma once

#include "ui/platform/font.h"

namespace vantrel {

class TestFont : public Font {
 public:
  // height >= 4; advance = height / 2, ascent = height * 3 / 4.
  explicit TestFont(int height);

  int height() const override { return m_height; }
  int ascent() const override { return m_ascent; }
  const Glyph& glyph(WChar c) override { return c == u' ' ? m_space : m_block; }

 private:
  int m_height;
  int m_ascent;
  Glyph m_block;
  Glyph m_space;
};

}  // namespace vantrel
