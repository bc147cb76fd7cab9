/*
 * Renders an escape-time fractal into a byte per pixel and paints it through a palette. setFormula
 * compiles the formula, and fastFractalPower decides whether it is a plain z^n+c. Every setter
 * then calls restart, which clears m_prepared. The next advance() calls prepare, which rebuilds
 * the palette, the coordinate tables and the index buffer, and chooses one of the fixed-point,
 * double, general or no kernel. advance fills a coarse grid first, then the remaining pixels, with
 * pointIndex giving each pixel its palette index. paint copies the indices to a frame buffer.
 */
#include "graphing/fractal.h"

#include "core/eval_mode.h"
#include "graphing/plot_evaluator.h"
#include "graphing/plot_item.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

constexpr int kMinPower = 2;
constexpr int kMaxPower = 20;
// A fixed-point number stores value × 2^26, so 1.0 is 67108864.
constexpr double kOne = double(int64_t(1) << kFractalFractionBits);
// Fixed-point values stay below this modulus: its square times 2^52 still
// fits a signed 64-bit product with room for the sums.
constexpr double kFixedLimit = 45;
// Below this pixel step the fixed-point coordinates of neighbouring pixels
// would round together.
constexpr double kFixedFinestStep = 1.0 / double(1 << 20);

// Iteration of z^N + c on fixed-point numbers; the iteration at which |z|
// exceeds the radius, or 0 when it stays within it up to the limit.
template <int N>
int escapeFixed(int64_t cr, int64_t ci, int64_t bound, int limit) {
  constexpr int F = kFractalFractionBits;
  int64_t re = cr;
  int64_t im = ci;
  for (int i = 1; i < limit; ++i) {
    // A product of two values with 26 fraction bits has 52 fraction bits; shifting by F brings it
    // back to 26.
    const int64_t re2 = (re * re) >> F;
    const int64_t im2 = (im * im) >> F;
    // The test compares |z|^2 with R^2 (bound is already in fixed point), so no square root is
    // needed.
    if (re2 + im2 > bound) return i;
    if constexpr (N == 2) {
      // Shifting by F-1 instead of F doubles the product, giving 2·re·im. im is updated first,
      // while re still holds the old value; re2 and im2 also come from the old values.
      im = ((re * im) >> (F - 1)) + ci;
      re = re2 - im2 + cr;
    } else {
      int64_t pr = re;
      int64_t pi = im;
      // z^N is built by N-1 complex multiplications with z.
      for (int k = 1; k < N; ++k) {
        const int64_t t = (pr * re - pi * im) >> F;
        pi = (pr * im + pi * re) >> F;
        pr = t;
      }
      re = pr + cr;
      im = pi + ci;
    }
  }
  return 0;
}

using FixedKernel = int (*)(int64_t, int64_t, int64_t, int);

template <size_t... I>
constexpr std::array<FixedKernel, sizeof...(I)> fixedKernels(std::index_sequence<I...>) {
  // The table holds one instantiation for each power from 2 to 20, and entry power-2 handles that
  // power.
  return {&escapeFixed<int(I) + kMinPower>...};
}
constexpr auto kFixedKernels = fixedKernels(std::make_index_sequence<kMaxPower - kMinPower + 1>());

// The same iteration on doubles, for windows the fixed point cannot hold.
int escapeDouble(double cr, double ci, double bound, int limit, int power) {
  double re = cr;
  double im = ci;
  for (int i = 1; i < limit; ++i) {
    const double re2 = re * re;
    const double im2 = im * im;
    // Written as a negated <=, so a NaN or an overflow to infinity also counts as escaped.
    if (!(re2 + im2 <= bound)) return i;
    if (power == 2) {
      im = 2 * re * im + ci;
      re = re2 - im2 + cr;
    } else {
      double pr = re;
      double pi = im;
      for (int k = 1; k < power; ++k) {
        const double t = pr * re - pi * im;
        pi = pr * im + pi * re;
        pr = t;
      }
      re = pr + cr;
      im = pi + ci;
    }
  }
  return 0;
}

bool isVariable(const ProgramEntry& e, WChar name) {
  return e.kind == ProgramEntryKind::Variable && e.variable == name;
}

bool isOperator(const ProgramEntry& e, int code) {
  return e.kind == ProgramEntryKind::Operator && e.code == code;
}

}  // namespace

int fastFractalPower(const std::vector<ProgramEntry>& p) {
  // Matches the postfix program: "z^3+c" compiles to z 3 ^ c +, and the exponent is taken from
  // position 1, or from position 2 for c z 3 ^ +.
  if (p.size() != 5) return 0;
  // z n ^ c + (z^n+c) or c z n ^ + (c+z^n).
  const bool zFirst = isVariable(p[0], u'z') && isOperator(p[2], ProgramOperator::Power) && isVariable(p[3], u'c');
  const bool cFirst = isVariable(p[0], u'c') && isVariable(p[1], u'z') && isOperator(p[3], ProgramOperator::Power);
  if (!isOperator(p[4], ProgramOperator::Add) || !(zFirst || cFirst)) return 0;
  const ProgramEntry& n = p[zFirst ? 1 : 2];
  // The exponent must be a literal whole number; z^2.5+c or z^n+c falls to the general kernel.
  if (n.kind != ProgramEntryKind::Constant || n.constant != std::floor(n.constant)) return 0;
  if (n.constant < kMinPower || n.constant > kMaxPower) return 0;
  return static_cast<int>(n.constant);
}

double fastFractalRadius(int power) {
  if (power <= 2) return 4.0;
  if (power <= 4) return 2.0;
  return 1.2;
}

int fractalPaletteSize(int quality) { return std::clamp(1 << (5 + std::clamp(quality, 0, 2)), 32, 256); }

std::array<Pixel565, 256> fractalPalette(const std::vector<Colour>& colors, int size, Colour inside) {
  std::array<Pixel565, 256> palette{};
  // Capping the size at 255 keeps interpolated entries off index 255, which is reserved for the
  // inside colour.
  size = std::clamp(size, 2, 255);
  std::vector<std::pair<int, Colour>> keys;
  const size_t k = colors.size();
  if (k == 0) {
    keys = {{0, Colours::Black}, {size - 1, Colours::Black}};
  } else if (k == 1) {
    keys = {{0, colors[0]}, {size - 1, colors[0]}};
  } else {
    // Key colours evenly over the palette, and the first again at its end.
    for (size_t j = 0; j < k && j < 4; ++j) keys.emplace_back(int(j * size / std::min<size_t>(k, 4)), colors[j]);
    keys.emplace_back(size - 1, colors[0]);
  }
  for (size_t j = 0; j + 1 < keys.size(); ++j) {
    const auto [from, a] = keys[j];
    const auto [to, b] = keys[j + 1];
    // Both ends of each segment are written, so a shared key index is filled twice with the same
    // colour.
    for (int i = from; i <= to; ++i) {
      const double t = to > from ? double(i - from) / (to - from) : 0;
      palette[i] = rgb565(interpolateColour(a, b, t));
    }
  }
  palette[kFractalInside] = rgb565(inside);
  return palette;
}

FractalView::FractalView() {
  m_colors = {0x800000, 0xFFFFFF, 0x00A5FF, 0x000080};
  setFormula(u"z^2+c");
}

bool FractalView::setFormula(WStringView text) {
  m_formula = WString(text);
  m_program.clear();
  PlotEvaluator evaluator;
  const bool ok = !text.empty() && evaluator.compile(text);
  if (ok) m_program = evaluator.program();
  const int power = ok ? fastFractalPower(m_program) : 0;
  // The radius is reset only when the fast power changes to a different nonzero value, so a radius
  // chosen for z^3+c survives recompiling z^3+c.
  if (power != 0 && power != m_power) m_radius = fastFractalRadius(power);
  m_power = power;
  // Scratch stack that runComplexProgram uses in the general kernel, sized from the program
  // length.
  m_stack.assign(m_program.size() + 1, Complex{});
  restart();
  return ok;
}

void FractalView::setWindow(const FractalWindow& window) {
  m_window = window;
  restart();
}

void FractalView::setRadius(double radius) {
  m_radius = std::isfinite(radius) && radius >= 0 ? radius : 4.0;
  restart();
}

void FractalView::setQuality(int quality) {
  m_quality = std::clamp(quality, 0, 2);
  restart();
}

void FractalView::setDetail(int detail) {
  m_detail = std::clamp(detail, 0, 2);
  restart();
}

void FractalView::setColors(const std::vector<Colour>& colors, bool fill) {
  m_colors = colors;
  m_fill = fill;
  restart();
}

bool FractalView::setSize(int width, int height) {
  if (width < 1 || height < 1 || width > FrameBuffer::kMaxSide || height > FrameBuffer::kMaxSide) {
    // A size of zero makes prepare choose no kernel, so advance finishes at once and nothing is
    // drawn.
    m_width = m_height = 0;
    restart();
    return false;
  }
  // An unchanged size keeps a finished picture instead of computing it again.
  if (width != m_width || height != m_height) {
    m_width = width;
    m_height = height;
    restart();
  }
  return true;
}

void FractalView::restart() {
  m_prepared = false;
  m_pass = 0;
  m_nextRow = 0;
  m_iterations = 0;
}

double FractalView::columnRe(int x) const {
  // Pixel x maps to the left edge of its column. In the default window at width 400 each column
  // spans 0.01, so x = 250 gives 0. The max() avoids dividing by zero when the width is 0.
  return m_window.reMin + x * (m_window.reMax - m_window.reMin) / std::max(1, m_width);
}

double FractalView::rowIm(int y) const {
  return m_window.imTop + y * (m_window.imBottom - m_window.imTop) / std::max(1, m_height);
}

void FractalView::prepare() {
  m_prepared = true;
  const int e = 5 + m_quality;
  m_limit = fractalPaletteSize(m_quality);
  // The shift is 3, 2 or 1 for quality 0, 1, 2, so 256 >> shift equals the palette size of 32, 64
  // or 128.
  m_shift = 8 - e;
  // The cell is 8, 4 or 2 pixels for detail 0, 1, 2.
  m_cell = 1 << (8 - std::clamp(5 + m_detail, 5, 8));
  // With fill on, points that never escape are black; otherwise they are white.
  m_palette = fractalPalette(m_colors, m_limit, m_fill ? Colours::Black : Colours::White);
  m_indices.assign(size_t(m_width) * size_t(m_height), 0);
  m_columnRe.resize(size_t(m_width));
  m_rowIm.resize(size_t(m_height));
  for (int x = 0; x < m_width; ++x) m_columnRe[x] = columnRe(x);
  for (int y = 0; y < m_height; ++y) m_rowIm[y] = rowIm(y);
  m_kernel = Kernel::None;
  if (m_program.empty() || m_width == 0) return;
  if (m_power == 0) {
    m_kernel = Kernel::General;
    return;
  }
  // The fixed point holds the picture when every value the iteration
  // multiplies stays below kFixedLimit and pixels are far enough apart.
  const double re = std::max(std::fabs(m_window.reMin), std::fabs(m_window.reMax));
  const double im = std::max(std::fabs(m_window.imTop), std::fabs(m_window.imBottom));
  // Before escape |z| ≤ R, so |z^n + c| stays below R^n + |c|. In the default window with R = 4
  // and n = 2 this is 16 + 2.92, below 45, so the fixed kernel is used.
  const double reach = std::pow(m_radius, m_power) + std::hypot(re, im);
  const double stepRe = std::fabs(m_window.reMax - m_window.reMin) / m_width;
  const double stepIm = std::fabs(m_window.imBottom - m_window.imTop) / m_height;
  const bool fixed = reach < kFixedLimit && m_radius < kFixedLimit && stepRe >= kFixedFinestStep &&
                     stepIm >= kFixedFinestStep;
  if (!fixed) {
    m_kernel = Kernel::Double;
    return;
  }
  m_kernel = Kernel::Fixed;
  m_columnFixed.resize(size_t(m_width));
  m_rowFixed.resize(size_t(m_height));
  for (int x = 0; x < m_width; ++x) m_columnFixed[x] = std::llround(m_columnRe[x] * kOne);
  for (int y = 0; y < m_height; ++y) m_rowFixed[y] = std::llround(m_rowIm[y] * kOne);
  // The squared radius in fixed point, matching the re2 + im2 sum in escapeFixed.
  m_boundFixed = std::llround(m_radius * m_radius * kOne);
}

uint8_t FractalView::pointIndex(int x, int y) {
  int i = 0;
  switch (m_kernel) {
    case Kernel::Fixed:
      i = kFixedKernels[m_power - kMinPower](m_columnFixed[x], m_rowFixed[y], m_boundFixed, m_limit);
      break;
    case Kernel::Double:
      i = escapeDouble(m_columnRe[x], m_rowIm[y], m_radius * m_radius, m_limit, m_power);
      break;
    case Kernel::General: {
      const double bound = m_radius * m_radius;
      ProgramInputs inputs{};
      inputs[0] = {u'c', Complex{m_columnRe[x], m_rowIm[y]}};
      // z starts at 0, so the first step computes f(0, c), which is c for z^n+c. This matches
      // iteration 1 of the fast kernels.
      inputs[1] = {u'z', Complex{0, 0}};
      // The angle mode is read once per point rather than on each step.
      const AngleMode mode = angleMode();
      for (int k = 1; k < m_limit; ++k) {
        const std::optional<Complex> z = runComplexProgram(m_program, inputs, mode, std::span<Complex>(m_stack));
        // A step that cannot be computed (an overflow, a pole) has diverged.
        if (!z || !(z->re * z->re + z->im * z->im <= bound)) {
          i = k;
          break;
        }
        // Each result becomes the next z while c stays bound to the pixel.
        inputs[1].value = *z;
      }
      break;
    }
    // No kernel draws the inside colour and adds nothing to the iteration count.
    case Kernel::None: return kFractalInside;
  }
  // A point that never escapes ran limit-1 steps, for i = 1 to limit-1.
  m_iterations += uint64_t(i != 0 ? i : m_limit - 1);
  if (i == 0) return kFractalInside;
  // The shifts reduce i modulo the palette size: with quality 0, i = 37 gives 296, then 40 after &
  // 0xFF, then 5, which is 37 mod 32.
  return uint8_t(((i << m_shift) & 0xFF) >> m_shift);
}

void FractalView::computeRow(int y, int step, bool skipCoarse) {
  uint8_t* row = m_indices.data() + size_t(y) * size_t(m_width);
  const bool coarseRow = y % m_cell == 0;
  // Blocks in the last band are cut off at the bottom edge.
  const int rows = std::min(step, m_height - y);
  for (int x = 0; x < m_width; x += step) {
    // In pass 1, pixels whose row and column are both multiples of the cell were computed exactly
    // in pass 0, and their value is kept.
    if (skipCoarse && coarseRow && x % m_cell == 0) continue;
    const uint8_t index = pointIndex(x, y);
    if (step == 1) {
      row[x] = index;
      continue;
    }
    const int columns = std::min(step, m_width - x);
    // In the coarse pass each point fills its step × step block, clipped at the right and bottom
    // edges.
    for (int r = 0; r < rows; ++r) std::fill_n(row + size_t(r) * size_t(m_width) + x, columns, index);
  }
}

bool FractalView::done() const { return m_prepared && m_pass >= 2; }

bool FractalView::advance(double budgetMs) {
  if (!m_prepared) prepare();
  // Nothing to compute, so the picture counts as done and done() becomes true.
  if (m_kernel == Kernel::None || m_width == 0 || m_height == 0) m_pass = 2;
  const auto start = std::chrono::steady_clock::now();
  while (m_pass < 2) {
    if (m_pass == 0) {
      computeRow(m_nextRow, m_cell, false);
      m_nextRow += m_cell;
      if (m_nextRow >= m_height) {
        // With a cell of 1 the coarse pass has already computed every pixel, so the refining pass
        // is skipped.
        m_pass = m_cell > 1 ? 1 : 2;
        m_nextRow = 0;
      }
    } else {
      computeRow(m_nextRow, 1, true);
      if (++m_nextRow >= m_height) m_pass = 2;
    }
    // Time is checked only after a whole band or row, so every call does at least one unit of
    // work; a budget of 0 does exactly one.
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() >= budgetMs) break;
  }
  return m_pass < 2;
}

void FractalView::computeAll() {
  // The huge budget lets each call run to the end; the loop stops once advance reports no rows
  // left.
  while (advance(1e9)) {
  }
}

void FractalView::paint(FrameBuffer& frame, int left, int top) const {
  if (!m_prepared || m_indices.empty()) return;
  const Rect& clip = frame.clip();
  // Only the part of the picture that lies inside the frame's clip rectangle is drawn.
  const int x0 = std::max(left, clip.left);
  const int x1 = std::min(left + m_width, clip.right);
  for (int y = std::max(top, clip.top); y < std::min(top + m_height, clip.bottom); ++y) {
    // Offset by -left so that src[x] is indexed by the frame column x, the same as dst[x].
    const uint8_t* src = m_indices.data() + size_t(y - top) * size_t(m_width) - left;
    Pixel565* dst = frame.row(y);
    for (int x = x0; x < x1; ++x) dst[x] = m_palette[src[x]];
  }
}

}  // namespace vantrel
