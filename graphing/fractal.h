// FractalView: an escape-time fractal of z <- f(z, c) over a rectangle of
// the complex plane, computed progressively into a byte per pixel.
//
// Key concepts
// - The formula is compiled once. The forms z^n+c and c+z^n (n from 2 to 20)
//   run on a fixed-point kernel: 64-bit integers with 26 fraction bits, the
//   coordinates of every column and row precomputed, no floating point in
//   the iteration. Any other formula runs on the numeric library's complex
//   runner with `c` and `z` bound.
// - Where the fixed-point numbers could overflow (a large radius or a window
//   far from the origin) or could not tell neighbouring pixels apart (a deep
//   zoom), the same z^n+c runs on doubles instead; the picture never wraps
//   around or turns into stripes.
// - Index rule: a point that escapes (|z|^2 > R^2) at iteration i gets
//   i modulo the palette size; a point that never escapes within the limit
//   gets kInside (255). Iteration 1 is z = c.
// - advance() computes rows for a time budget and returns whether more
//   remain: first a coarse grid whose cells are filled with their point's
//   index, then every other pixel row by row. The window repaints between
//   calls, so input and Escape stay live while a picture is computed.
#pragma once

#include "core/wstring.h"
#include "numeric/numeric_program.h"
#include "ui/platform/frame_buffer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantrel {

struct FractalWindow {
  double reMin = -2.5;  // real part at the left edge
  double reMax = 1.5;   // real part at the right edge
  double imTop = 1.5;   // imaginary part at the top edge ("im-min=")
  double imBottom = -1.5;
};

inline constexpr uint8_t kFractalInside = 255;
inline constexpr int kFractalFractionBits = 26;

// The power n of a program that is exactly z^n+c or c+z^n (n integral, 2 to
// 20), else 0.
int fastFractalPower(const std::vector<ProgramEntry>& program);
// The escape radius that suits z^n+c: 4 for n = 2, 2 for 3 and 4, 1.2 above.
double fastFractalRadius(int power);

// Palette size and iteration limit of a quality choice 0, 1, 2: 32, 64, 128.
int fractalPaletteSize(int quality);

// The palette of `size` entries through the key colours (one to four), plus
// the inside colour at index 255, in RGB565.
std::array<Pixel565, 256> fractalPalette(const std::vector<Colour>& colors, int size, Colour inside);

class FractalView {
 public:
  enum class Kernel { None, Fixed, Double, General };

  FractalView();

  // Compiles the formula; false (nothing is drawn) when it does not compile.
  // Choosing a different fast power sets the radius that suits it.
  bool setFormula(WStringView text);
  const WString& formula() const { return m_formula; }
  int power() const { return m_power; }
  Kernel kernel() const { return m_kernel; }
  // Whether the formula compiled (the page has a picture to draw).
  bool compiled() const { return !m_program.empty(); }

  void setWindow(const FractalWindow& window);
  const FractalWindow& window() const { return m_window; }
  // A negative or non-finite radius becomes 4.
  void setRadius(double radius);
  double radius() const { return m_radius; }
  // Choices 0, 1, 2 (clamped).
  void setQuality(int quality);
  void setDetail(int detail);
  int quality() const { return m_quality; }
  int detail() const { return m_detail; }
  void setColors(const std::vector<Colour>& colors, bool fill);
  const std::vector<Colour>& colors() const { return m_colors; }
  bool fill() const { return m_fill; }
  // Side of the picture in pixels; false (and nothing drawn) beyond the
  // frame buffer's limits.
  bool setSize(int width, int height);
  int width() const { return m_width; }
  int height() const { return m_height; }

  int iterationLimit() const { return m_limit; }
  // Side of the coarse grid's cells: 8, 4 and 2 pixels for detail 0, 1, 2.
  int coarseCell() const { return m_cell; }

  // Starts the picture again from its first row.
  void restart();
  // Computes rows until `budgetMs` milliseconds have passed or the picture is
  // done; true while rows remain. A budget of 0 computes one band of rows.
  bool advance(double budgetMs);
  void computeAll();
  bool done() const;
  // Whether the coarse grid is complete (a first picture can be shown).
  bool coarseDone() const { return m_pass > 0 || done(); }

  uint8_t indexAt(int x, int y) const { return m_indices[size_t(y) * size_t(m_width) + size_t(x)]; }
  const std::vector<uint8_t>& indices() const { return m_indices; }
  // The complex point of a pixel column and row.
  double columnRe(int x) const;
  double rowIm(int y) const;

  // Draws the picture at (left, top) through the palette.
  void paint(FrameBuffer& frame, int left, int top) const;

  // Iterations run since the last restart (for measurements).
  uint64_t iterations() const { return m_iterations; }

 private:
  void prepare();
  void computeRow(int y, int step, bool skipCoarse);
  uint8_t pointIndex(int x, int y);

  WString m_formula;
  std::vector<ProgramEntry> m_program;
  std::vector<Complex> m_stack;
  Kernel m_kernel = Kernel::None;
  int m_power = 0;
  FractalWindow m_window;
  double m_radius = 4;
  int m_quality = 0;
  int m_detail = 0;
  std::vector<Colour> m_colors;
  bool m_fill = true;
  std::array<Pixel565, 256> m_palette{};

  int m_width = 0;
  int m_height = 0;
  int m_limit = 32;
  int m_shift = 3;
  int m_cell = 8;
  std::vector<uint8_t> m_indices;
  std::vector<int64_t> m_columnFixed;
  std::vector<int64_t> m_rowFixed;
  std::vector<double> m_columnRe;
  std::vector<double> m_rowIm;
  int64_t m_boundFixed = 0;
  bool m_prepared = false;
  int m_pass = 0;      // 0 coarse grid, 1 the remaining pixels, 2 done
  int m_nextRow = 0;
  uint64_t m_iterations = 0;
};

}  // namespace vantrel
