// The drawing pass of the display form: paints laid-out boxes.
#include "output/display_form.h"

#include "ui/platform/frame_buffer.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// Paints one layout with fixed fonts, colour and stroke; each drawing call gets the box's left
// edge x and the screen row of its axis.
struct Painter {
  FrameBuffer& fb;
  Font* normal;
  Font* small;
  Colour colour;
  int stroke;  // line thickness in pixels

  // A round bracket filling x0..x1, y0..y1: a curve through the middle of the
  // far side and the two corners of the near side.
  void roundBracket(const DisplayInk& k, int x, int axis) {
    const int left = x + k.x0, right = x + k.x1;
    const int top = axis + k.y0, bottom = axis + k.y1;
    // For an opening bracket 0..7 wide: margin 1 and reach 5, so the curve runs from x = 6 at the
    // ends to x = 1 in the middle row.
    const int margin = std::max(1, (right - left) / 4);
    // At least 1, so a bracket one row high does not divide by zero.
    const double half = std::max(1.0, (bottom - top) / 2.0);
    const double middle = (top + bottom) / 2.0;
    const double reach = std::max(1, right - left - 2 * margin);
    int previousX = 0;
    for (int y = top; y <= bottom; ++y) {
      const double t = (y - middle) / half;
      const int offset = int(std::lround(reach * (1 - t * t)));
      const int px = k.opening ? right - margin - offset : left + margin + offset;
      if (y > top) {
        // Joining each row to the previous one keeps the curve unbroken where its x moves by more
        // than a pixel per row.
        fb.line(previousX, y - 1, px, y, colour);
      }
      // Extra stroke width goes toward the content: rightwards for an opening bracket, leftwards
      // for a closing one.
      for (int s = 1; s < stroke; ++s) fb.setPixel(k.opening ? px + s : px - s, y, colour);
      fb.setPixel(px, y, colour);
      previousX = px;
    }
  }

  void squareBracket(const DisplayInk& k, int x, int axis) {
    const int left = x + k.x0, right = x + k.x1;
    const int top = axis + k.y0, bottom = axis + k.y1;
    const int margin = std::max(1, (right - left) / 4);
    const int stem = k.opening ? left + margin : right - margin;
    const int end = k.opening ? right - margin : left + margin;
    // Each extra pass thickens the stem toward the content and the top and bottom arms toward the
    // middle.
    for (int s = 0; s < stroke; ++s) {
      const int sx = k.opening ? stem + s : stem - s;
      fb.verticalLine(sx, top, bottom, colour);
      fb.horizontalLine(stem, end, top + s, colour);
      fb.horizontalLine(stem, end, bottom - s, colour);
    }
  }

  void line(const DisplayInk& k, int x, int axis) {
    fb.line(x + k.x0, axis + k.y0, x + k.x1, axis + k.y1, colour);
    // Thicker strokes grow downwards for horizontal lines, rightwards otherwise.
    for (int s = 1; s < stroke; ++s) {
      if (k.y0 == k.y1)
        fb.line(x + k.x0, axis + k.y0 + s, x + k.x1, axis + k.y1 + s, colour);
      else
        fb.line(x + k.x0 + s, axis + k.y0, x + k.x1 + s, axis + k.y1, colour);
    }
  }

  void paint(const DisplayBox& b, int x, int axis, int depth) {
    // Recursion stops kMaxExprDepth + 8 box levels down; deeper children are not painted.
    if (depth > kMaxExprDepth + 8) return;
    for (const DisplayInk& k : b.ink) {
      switch (k.kind) {
        case DisplayInk::Kind::Text:
          // Ink marked small uses the normal font when no small font was given.
          fb.drawText(k.small && small ? *small : *normal, x + k.x0, axis + k.y0, k.text, colour);
          break;
        case DisplayInk::Kind::Line: line(k, x, axis); break;
        case DisplayInk::Kind::RoundBracket: roundBracket(k, x, axis); break;
        case DisplayInk::Kind::SquareBracket: squareBracket(k, x, axis); break;
      }
    }
    // Children are painted after the box's own ink, their offsets added to this box's position.
    for (const DisplayBox::Placed& c : b.children) paint(*c.box, x + c.dx, axis + c.dy, depth + 1);
  }
};

}  // namespace

void DisplayForm::draw(FrameBuffer& fb, int x, int y, Colour colour) const {
  if (!m_root || !m_fonts.normal) return;
  // Nothing may land outside the laid-out box: glyph overhangs are clipped.
  const Rect saved = fb.clip();
  fb.setClip(Rect{std::max(saved.left, x), std::max(saved.top, y),
                  std::min(saved.right, x + m_root->width),
                  std::min(saved.bottom, y + m_root->height())});
  // The stroke grows with the font: a font 28 pixels high gives 2, anything lower gives 1.
  const int stroke = std::max(1, m_fonts.normal->height() / 14);
  Painter painter{fb, m_fonts.normal, m_fonts.small, colour, stroke};
  // Top-left y plus the root's ascent is the row of the root's axis.
  painter.paint(*m_root, x, y + m_root->ascent, 0);
  fb.setClip(saved);
}

}  // namespace vantrel
