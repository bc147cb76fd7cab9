// ImagePage: a picture made of numbers (ImagePlot) or drawn pixel by pixel
// (DrawWindow and DrawColor).
//
// Key concepts
// - A matrix (a List of equal-length Lists of real numbers) is an image of
//   that many rows and columns. In grey mode a value v gives a grey pixel of
//   channel v x 255; in colour mode (relation value 1, the word "color") v x
//   16777215 is the pixel word itself (red in the low byte). A List of three
//   matrices of one size gives the red, green and blue channels (v x 255).
//   Channels are clamped to 0..255, so values outside [0, 1] saturate.
// - The view shows the image "Scaled" (each pixel an s x s block, s the
//   largest whole factor that fits the canvas, centred; the initial mode) or
//   "Normal" (one screen pixel per image pixel, centred). Keys "n" and "s"
//   pick the mode in the window.
// - DrawWindow gives the page a w x h buffer of white pixels and a cursor at
//   the first pixel; DrawColor writes at the cursor and advances it, row by
//   row, and fails once it has passed the last pixel.
#pragma once

#include "graphing/plot_command_pages.h"
#include "ui/platform/colour.h"

#include <cstdint>
#include <vector>

namespace vantrel {

// The largest picture a command may ask for, per side.
inline constexpr int kMaxImageSide = 4096;

class ImagePage final : public GraphPage {
 public:
  enum class ViewMode { Normal, Scaled };

  ImagePage();

  int pageKind() const override;
  const WString& title() const override { return m_title; }
  bool plotExpression(const Expr* e, WString& error) override;
  bool setWindow(WChar, int, const std::vector<double>&) override { return false; }
  void setRelation(int relation) override { m_colourMode = relation == 1; }
  int itemCount() const override { return m_pixels.empty() ? 0 : 1; }
  void setCanvas(const Rect& canvas) override { m_canvas = canvas; }
  Rect canvas() const override { return m_canvas; }
  void paint(FrameBuffer& fb, Font* font) override;
  bool handleEvent(const InputEvent& e) override;
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;

  // A white w x h picture with the drawing cursor at its first pixel; false
  // for sizes below 1 or above kMaxImageSide.
  bool startDrawing(int width, int height);
  // Writes one pixel at the cursor and advances; false (nothing written)
  // once the cursor has passed the last pixel.
  bool drawPixel(Colour colour);

  int width() const { return m_width; }
  int height() const { return m_height; }
  Colour pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
  ViewMode viewMode() const { return m_mode; }
  void setViewMode(ViewMode mode) { m_mode = mode; }
  // The block size of the "Scaled" view on the current canvas.
  int scale() const;

 private:
  WString m_title;
  Rect m_canvas{0, 0, 240, 240};
  std::vector<Colour> m_pixels;
  int m_width = 0;
  int m_height = 0;
  size_t m_cursor = 0;
  bool m_colourMode = false;
  ViewMode m_mode = ViewMode::Scaled;
};

}  // namespace vantrel
