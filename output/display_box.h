// DisplayBox: the laid-out display form of an expression.
//
// The layout pass turns a tree into boxes; each box knows its width and its
// height above (ascent) and below (descent) its axis, the line on which
// fraction bars lie and through which the middle of plain text runs. A box
// holds its children at offsets from its own left edge and axis, and its own
// ink: text runs, lines (fraction bars, the radical sign, grid lines) and
// brackets sized to their content. The drawing pass only walks this list.
#pragma once

#include "core/wstring.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct DisplayInk {
  enum class Kind : uint8_t { Text, Line, RoundBracket, SquareBracket };
  Kind kind = Kind::Text;
  bool small = false;    // text: drawn in the small font
  bool opening = true;   // brackets: the left one
  // Relative to the box's left edge and axis (y grows downwards). Text: x0, y0
  // is the top-left of the text line. Lines: the two end points. Brackets: the
  // rectangle x0 .. x1, y0 .. y1 (inclusive) the bracket fills.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  WString text;
};

struct DisplayBox {
  struct Placed {
    const DisplayBox* box;
    int dx;  // child's left edge from this box's left edge
    int dy;  // child's axis from this box's axis
  };

  int width = 0;
  int ascent = 0;
  int descent = 0;
  bool leadingMinus = false;  // the first thing drawn is a minus sign
  bool fraction = false;      // a fraction bar with its two parts
  std::vector<Placed> children;
  std::vector<DisplayInk> ink;

  int height() const { return ascent + descent; }
};

}  // namespace vantrel
