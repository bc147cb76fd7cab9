// GraphPage: what every graph page offers the plot commands and the front
// ends, and the factory that makes a page of a requested kind.
//
// Key concepts
// - preparePlot (plot_command.h) decides which PageKind an entry shows; a
//   page of that kind comes from makeGraphPage(kind). The 2D kinds (10 to
//   17) are GraphPage2D, the image kind (70) is ImagePage; every other kind
//   (3D, statistics, fractal, the combined 3D graph) is made by the maker
//   registered for it in registerGraphPages() (plot_command_page_list.cpp).
//   A kind without a maker ends with "Not yet implemented".
// - The page takes the command's windows (setWindow, per axis group), the
//   relation value (shading of inequalities; colour mode of images) and then
//   the expression (plotExpression). It is drawn into a canvas rectangle of
//   a frame buffer: the window's graph screen and vantrel-cli --png call the
//   same paint, so a picture never depends on the front end.
// - Pages keep their own settings as a row of numbers (recordValues), which
//   the entry saves; an entry that shows a page of the same kind again gets
//   them back (setRecordValues).
// - Pages that draw progressively (fractal rows, time) answer advance() with
//   true while they still have work; the window paints again.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/input_event.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

class Font;

class GraphPage {
 public:
  virtual ~GraphPage() = default;

  virtual int pageKind() const = 0;
  // "Function 2D", "Function 3D", "Histogram", "Fractal" ...
  virtual const WString& title() const = 0;

  // Builds the page's items from an evaluated tree; false with `error` set
  // ("Unable to plot" and the like) when it cannot, or false with `error`
  // empty when it refuses the value quietly (the entry shows it plainly).
  virtual bool plotExpression(const Expr* e, WString& error) = 0;
  // Applies one checked window list of a command ([letter, values...]) to
  // axis group `axisIndex` (0, or 1 for the second range of a 3D command);
  // false when the page does not take that form ("Window").
  virtual bool setWindow(WChar letter, int axisIndex, const std::vector<double>& values) = 0;
  // Components per item: 1 for function pages, 2 for parametric 2D and
  // vector pages, 3 for parametric 3D.
  virtual int componentsPerItem() const { return 1; }
  // The input lines the page asks of its entry when the user picks its kind
  // from the entry menu, by their labels: "x=" and "y=" for "Parametric 2D",
  // "x=", "y=" and "z=" for "Parametric 3D"; none (the entry stays as it is)
  // for the other kinds.
  virtual std::vector<WString> inputLineLabels() const;
  // The relation value: the RelationOp of an inequality on "Function 2D",
  // 1 for the colour mode of an image page, 0 otherwise.
  virtual void setRelation(int relation) { (void)relation; }
  // The number of items (curves, surfaces, data sets, pictures) it shows.
  virtual int itemCount() const = 0;
  // Takes the items of another entry's page into this one (combined graphs
  // of entries); false when `other` has no items this page can show.
  virtual bool takeItemsFrom(GraphPage& other) {
    (void)other;
    return false;
  }

  // The canvas inside the frame buffer, and painting into it.
  virtual void setCanvas(const Rect& canvas) = 0;
  virtual Rect canvas() const = 0;
  virtual void paint(FrameBuffer& fb, Font* font) = 0;
  // Input in the window (keys, pointer, wheel); true when the page used it.
  virtual bool handleEvent(const InputEvent& e) {
    (void)e;
    return false;
  }
  // Progressive work between frames; true while the page wants another paint.
  virtual bool advance() { return false; }

  // The page's settings as numbers, for the entry (and the notebook file).
  virtual std::vector<double> recordValues() const { return {}; }
  // Takes such values back; false (nothing changed) when they do not fit.
  virtual bool setRecordValues(const std::vector<double>& values) {
    (void)values;
    return false;
  }
};

// Makes a page of a kind that has no built-in page. Registered per kind.
using GraphPageMaker = std::unique_ptr<GraphPage> (*)(int pageKind);

// Registers (or, with nullptr, removes) the maker of a page kind.
void registerGraphPage(int pageKind, GraphPageMaker maker);
// The maker registered for a kind; null when none.
GraphPageMaker graphPageMaker(int pageKind);
// Whether a page of that kind can be made.
bool hasGraphPage(int pageKind);
// A new page of the kind: 2D kinds and images built in, the others from
// their registered maker; null when nothing makes that kind.
std::unique_ptr<GraphPage> makeGraphPage(int pageKind);

struct PlotRequest;

// What a combined graph needs of the other entries of the notebook.
struct PlotSources {
  // A new page built from what entry number `n` (1-based) shows now; null
  // when it shows no graph page.
  std::function<std::unique_ptr<GraphPage>(int n)> entryPage;
};

// The page of a request (preparePlot): the page of its kind with the
// relation value, the windows applied in axis order and then the expression
// handed over; for the combined kinds the items of the entries instead.
// Null with `error` set when the command fails, and null with `error` empty
// when the request plots nothing or the page refuses it quietly.
std::unique_ptr<GraphPage> buildPlotPage(const PlotRequest& request, const PlotSources* sources, WString& error);
// preparePlot and buildPlotPage in one step, for an entry's result.
std::unique_ptr<GraphPage> buildPlotPage(const Expr* result, int currentKind, const PlotSources* sources,
                                         WString& error);

// Registers the page modules' makers (3D, statistics, fractal): the one list
// in plot_command_page_list.cpp. Called once, before the first page is made.
void registerGraphPages();

}  // namespace vantrel
