/*
 * Builds ImagePage pictures either from evaluated matrices in plotExpression or pixel by pixel
 * through startDrawing and drawPixel, keeping them as one row-major vector of 24-bit colours sized
 * m_width x m_height. paint centres that buffer on the canvas, optionally enlarged, and the view
 * mode changes through key presses and the record values.
 */
#include "graphing/plot_command_image.h"

#include "graphing/plot_command.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// A real number as a channel 0..255 (v x 255, clamped, truncated).
uint8_t channel(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255);
}

bool isReal(const Expr* e) { return e->is(ExprKind::Number) && e->value.im == 0 && std::isfinite(e->value.re); }

// The rows and columns of a matrix of real numbers; false for anything else
// or a size beyond the limit.
bool matrixSize(const Expr* m, int& rows, int& columns) {
  // The first row fixes the column count; every row must match it and hold only finite reals, and
  // both sides are capped at kMaxImageSide.
  if (!m->is(ExprKind::List) || m->count == 0 || m->count > uint32_t(kMaxImageSide)) return false;
  const Expr* first = m->child(0);
  if (!first->is(ExprKind::List) || first->count == 0 || first->count > uint32_t(kMaxImageSide)) return false;
  for (uint32_t r = 0; r < m->count; ++r) {
    const Expr* row = m->child(r);
    if (!row->is(ExprKind::List) || row->count != first->count) return false;
    for (uint32_t c = 0; c < row->count; ++c) {
      if (!isReal(row->child(c))) return false;
    }
  }
  rows = static_cast<int>(m->count);
  columns = static_cast<int>(first->count);
  return true;
}

double at(const Expr* m, int r, int c) { return m->child(uint32_t(r))->child(uint32_t(c))->value.re; }

}  // namespace

ImagePage::ImagePage() : m_title(u"Image") {}

int ImagePage::pageKind() const { return PageKind::Image; }

bool ImagePage::startDrawing(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  m_width = width;
  m_height = height;
  // Resets the cursor too, so a second DrawWindow starts again at the top left.
  m_pixels.assign(size_t(width) * size_t(height), Colours::White);
  m_cursor = 0;
  return true;
}

bool ImagePage::drawPixel(Colour colour) {
  if (m_cursor >= m_pixels.size()) return false;
  // The top byte is masked off, so stored colours stay 24-bit.
  m_pixels[m_cursor++] = colour & 0xFFFFFF;
  return true;
}

bool ImagePage::plotExpression(const Expr* e, WString& error) {
  error.clear();
  int rows = 0, columns = 0;
  // A List of three rows of reals is itself a matrix and is drawn in grey; only a List of three
  // matrices reaches the colour branch. matrixSize has already bounded the sizes, so startDrawing
  // succeeds here.
  if (e && matrixSize(e, rows, columns)) {
    startDrawing(columns, rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const double v = at(e, r, c);
        Colour colour;
        if (m_colourMode) {
          // For example 0.5 gives the word 8388607 after truncation.
          const double word = std::clamp(v, 0.0, 1.0) * 16777215.0;
          colour = static_cast<Colour>(word) & 0xFFFFFF;
        } else {
          const uint8_t g = channel(v);
          colour = rgbColour(g, g, g);
        }
        m_pixels[size_t(r) * size_t(columns) + size_t(c)] = colour;
      }
    }
    return true;
  }
  // Three matrices of one size: red, green and blue.
  if (e && e->is(ExprKind::List) && e->count == 3) {
    int sizes[3][2];
    bool ok = true;
    for (uint32_t i = 0; i < 3 && ok; ++i) ok = matrixSize(e->child(i), sizes[i][0], sizes[i][1]);
    if (ok && sizes[1][0] == sizes[0][0] && sizes[2][0] == sizes[0][0] && sizes[1][1] == sizes[0][1] &&
        sizes[2][1] == sizes[0][1]) {
      rows = sizes[0][0];
      columns = sizes[0][1];
      startDrawing(columns, rows);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
          m_pixels[size_t(r) * size_t(columns) + size_t(c)] =
              rgbColour(channel(at(e->child(0), r, c)), channel(at(e->child(1), r, c)), channel(at(e->child(2), r, c)));
        }
      }
      return true;
    }
  }
  error = PlotMessage::Unable;
  return false;
}

int ImagePage::scale() const {
  if (m_width <= 0 || m_height <= 0) return 1;
  // Whole factors only: a 100 x 50 image on a 240 x 240 canvas gives min(2, 4) = 2; an image wider
  // than the canvas gives 0, raised to 1.
  const int s = std::min((m_canvas.right - m_canvas.left) / m_width, (m_canvas.bottom - m_canvas.top) / m_height);
  return std::max(1, s);
}

void ImagePage::paint(FrameBuffer& fb, Font*) {
  const Rect& c = m_canvas;
  fb.fillRect(c.left, c.top, c.right - c.left, c.bottom - c.top, Colours::White);
  if (m_pixels.empty()) return;
  const Rect oldClip = fb.clip();
  fb.setClip(c);
  const int s = m_mode == ViewMode::Scaled ? scale() : 1;
  // The offset goes negative when the picture is larger than the canvas; the clip and the skip
  // tests below drop blocks wholly outside it.
  const int left = c.left + ((c.right - c.left) - m_width * s) / 2;
  const int top = c.top + ((c.bottom - c.top) - m_height * s) / 2;
  for (int y = 0; y < m_height; ++y) {
    const int py = top + y * s;
    if (py + s <= c.top || py >= c.bottom) continue;
    for (int x = 0; x < m_width; ++x) {
      const int px = left + x * s;
      if (px + s <= c.left || px >= c.right) continue;
      const Colour colour = pixel(x, y);
      if (s == 1) fb.setPixel(px, py, colour);
      else fb.fillRect(px, py, s, s, colour);
    }
  }
  fb.setClip(oldClip);
}

bool ImagePage::handleEvent(const InputEvent& e) {
  if (e.type != InputType::TextInput) return false;
  // The event counts as handled only when every character is one of the mode keys.
  for (WChar ch : e.text) {
    if (ch == u'n' || ch == u'N') m_mode = ViewMode::Normal;
    else if (ch == u's' || ch == u'S') m_mode = ViewMode::Scaled;
    else return false;
  }
  return true;
}

std::vector<double> ImagePage::recordValues() const {
  // Two values: the scaled flag, then the colour flag.
  return {m_mode == ViewMode::Scaled ? 1.0 : 0.0, m_colourMode ? 1.0 : 0.0};
}

bool ImagePage::setRecordValues(const std::vector<double>& values) {
  // Only the view mode is restored; the colour mode comes from setRelation.
  if (values.size() < 2 || (values[0] != 0 && values[0] != 1)) return false;
  m_mode = values[0] == 1 ? ViewMode::Scaled : ViewMode::Normal;
  return true;
}

}  // namespace vantrel
