/*
 * Builds the two glyphs TestFont hands out: a solid block and a blank space, both with the same
 * advance.
 */
#include "ui/platform/test_font.h"

#include <algorithm>

namespace vantrel {

// Height 16 gives ascent 12 and advance 8, so the block is 7 wide and 11 tall.
TestFont::TestFont(int height) : m_height(std::max(height, 4)), m_ascent(m_height * 3 / 4) {
  const int advance = m_height / 2;
  m_block.width = advance - 1;
  m_block.height = m_ascent - 1;
  m_block.left = 0;
  m_block.top = m_ascent - 1;
  m_block.advance = advance;
  m_block.coverage.assign(size_t(m_block.width) * size_t(m_block.height), 255);
  m_space.advance = advance;
}

}  // namespace vantrel
