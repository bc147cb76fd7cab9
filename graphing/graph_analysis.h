// Graph analysis: zeros, minima, maxima and intersections of function graphs.
//
// Key concepts
// - Candidates are found on the pixel images of the sampled curves (fast,
//   approximate): a zero where a curve meets or crosses the axis row, a
//   minimum or maximum where the curve turns (the middle of a flat bottom or
//   top), an intersection where two curves come within a row of each other
//   or swap sides. Segments the sampling found discontinuous (poles, jumps)
//   give no candidates, and candidates outside the canvas are not marked.
// - A candidate is refined numerically only when the user taps or selects
//   it. The refinement walks from the candidate with a step of a tenth of a
//   pixel that shrinks tenfold, then polishes to the precision of doubles:
//   bisection once a zero or an intersection is bracketed; around an
//   extremum a golden-section search, then bisection of the sign change of
//   a fourth-order difference quotient (the values alone are flat to
//   rounding over about 1e-8 of x; this places a smooth extremum to about
//   1e-13). Every loop is bounded by kRefineLimit iterations; a refinement
//   that fails selects nothing.
// - A "zero" that does not cross the axis (the curve only touches it) is
//   refined as an extremum and accepted only when the curve really reaches
//   the axis there; likewise two curves that only come close do not
//   intersect.
// - GraphAnalysis keeps the four toggles and the selection of one GraphView
//   and draws the markers and the label of the selection; the view calls it
//   from paint, stylusDown and arrowKey.
#pragma once

#include "core/wstring.h"
#include "graphing/plot_item.h"

#include <vector>

namespace vantrel {

class Font;
class FrameBuffer;
class GraphView;
enum class ArrowKey : int;

// Iteration limit of every refinement loop.
inline constexpr int kRefineLimit = 10000;

enum class AnalysisKind : int { None = 0, Minimum = 1, Maximum = 2, Zero = 3, Intersection = 4 };

// Candidate passes on the pixel images (canvas-relative pixels). They find
// nothing for items that are not function items.
void findMinima(const PlotItem& item, std::vector<PixelPoint>& out);
void findMaxima(const PlotItem& item, std::vector<PixelPoint>& out);
void findZeros(const PlotItem& item, std::vector<PixelPoint>& out, int axisRow);
// Columns leftColumn .. rightColumn (inclusive) are scanned; a candidate
// skips the next (width - 5) / 32 columns.
void findIntersections(const PlotItem& a, const PlotItem& b, std::vector<PixelPoint>& out, int leftColumn,
                       int rightColumn);

// Refinements from x0 (the candidate's column as x) with the width of a pixel
// in x; (x, y) is the refined point. False when the walk does not converge,
// the function cannot be evaluated there, or the point is no zero,
// extremum or intersection after all.
bool refineMinimum(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time);
bool refineMaximum(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time);
bool refineZero(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time);
bool refineIntersection(PlotItem& a, PlotItem& b, double x0, double pixelWidth, double& x, double& y,
                        double time);

// A number with `digits` significant digits, trailing zeros removed; values
// below 1e-9 in magnitude show as 0.
WString significantText(double value, int digits);

// Radius of the analysis markers on a canvas of this width.
int markerRadius(int canvasWidth);

struct AnalysisSelection {
  AnalysisKind kind = AnalysisKind::None;
  int item = -1;   // the item (for an intersection: the first of the pair)
  int other = -1;  // the second item of an intersection
  int index = -1;  // the candidate's place among the candidates of its kind
  double x = 0;    // the refined point
  double y = 0;
};

// The candidates of one kind on one item (or pair of items).
struct CandidateGroup {
  AnalysisKind kind = AnalysisKind::None;
  int item = -1;
  int other = -1;
  std::vector<PixelPoint> points;
};

class GraphAnalysis {
 public:
  bool minima = false;
  bool maxima = false;
  bool zeros = false;
  bool intersections = false;

  bool enabled(AnalysisKind kind) const;
  bool anyEnabled() const { return minima || maxima || zeros || intersections; }
  // Switches a toggle; switching off the kind of the selection drops it.
  void setEnabled(AnalysisKind kind, bool on);

  // The candidates of every enabled kind in tap order: minima, maxima and
  // zeros per item, then intersections per pair. The view must be updated.
  std::vector<CandidateGroup> candidates(const GraphView& view) const;

  // Draws the markers of the enabled kinds and the label of the selection.
  void paint(const GraphView& view, FrameBuffer& frame, Font* font) const;
  // A tap at frame pixel (x, y): refines and selects the marker hit; false
  // when no marker is within reach (the tap is then not consumed).
  bool tap(GraphView& view, int x, int y);
  // Left and right: previous or next candidate of the selected kind; up and
  // down: the next enabled kind. False when nothing is selected.
  bool arrowKey(GraphView& view, ArrowKey key);
  // Selects the first candidate of `kind` that refines; false if none does.
  bool selectFirst(GraphView& view, AnalysisKind kind);

  const AnalysisSelection& selection() const { return m_selection; }
  bool hasSelection() const { return m_selection.kind != AnalysisKind::None; }
  void clearSelection() { m_selection = {}; }
  // The two label lines of the selection ("x=" and "y=", 5 significant digits).
  std::vector<WString> labelLines() const;
  // The selection as text to paste: a zero as its x, any other point as
  // [x,y], with 14 significant digits. Empty without a selection.
  WString copyText() const;

 private:
  // Refines candidate `index` of the flattened list of `kind`; on success it
  // becomes the selection.
  bool selectCandidate(GraphView& view, AnalysisKind kind, int index);

  AnalysisSelection m_selection;
};

}  // namespace vantrel
