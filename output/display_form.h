// DisplayForm: the two-dimensional display of an expression tree.
//
// layout() lays a tree out with the given fonts and settings: stacked
// fractions (every product, power or number with a denominator), raised
// exponents and subscripts in the small font, radical signs, sums with their
// "+" and "-" signs, bracketed products and arguments, lists, matrices and
// tables as grids, equations and relations, exp(x) as a power of ℯ, complex
// numbers in polar form when asked. Sizes follow the font height h and the
// width p of "+" (gaps of h/2, h/4, h/8 and p/2, p, 3p/2). draw() paints the
// result; nothing is drawn outside width x (ascent + descent) from the
// top-left corner. The given tree is only read; the display works on boxes
// and private nodes of its own (output/display_box.h).
#pragma once

#include "core/expr.h"
#include "output/display_box.h"
#include "output/expr_arena.h"
#include "output/expr_printer.h"
#include "ui/platform/colour.h"
#include "ui/platform/font.h"

#include <deque>

namespace vantrel {

class FrameBuffer;

class DisplayForm {
 public:
  // Uses fonts.normal and fonts.small (the small one may be null: then the
  // normal font serves for exponents too). The fonts must outlive the form.
  DisplayForm(const FontSet& fonts, const PrintSettings& settings);

  // Lays the tree out, replacing an earlier layout; false when there is no
  // font or no tree.
  bool layout(const Expr* tree);

  int width() const { return m_root ? m_root->width : 0; }
  int ascent() const { return m_root ? m_root->ascent : 0; }
  int descent() const { return m_root ? m_root->descent : 0; }
  int height() const { return ascent() + descent(); }
  const DisplayBox* root() const { return m_root; }

  // Paints the layout with its top-left corner at x, y.
  void draw(FrameBuffer& fb, int x, int y, Colour colour) const;

 private:
  friend class DisplayLayout;
  DisplayBox* newBox();

  FontSet m_fonts;
  PrintSettings m_settings;
  std::deque<DisplayBox> m_boxes;
  ExprArena m_arena;
  const DisplayBox* m_root = nullptr;
};

}  // namespace vantrel
