// vantrel-cli --png FILE: draws entry results into a PNG.
//
// The entries are evaluated in order in one session, as the notebook would
// (so "x=5" then "x+1" draws 6). A plot entry (Plot(...), FunctionPlot(...)
// and the other plot commands) is drawn as its graph page, --size pixels
// large (480 x 360 by default); any other result is laid out with the DejaVu
// fonts as a formula. The pictures are drawn one under another on white into
// an image that just fits them; a single graph fills the image alone. An
// entry that fails prints its error and is left out. The --set, --load and
// --decimal options hold as for the text output: numbers follow the number
// settings, and --decimal draws the numeric form. With --regression MODEL an
// entry holding data (a list, pairs of lists, a ListPlot) is drawn on the
// "Regression" page with that model fitted, as the window shows it after
// choosing the page and the model; a fit that fails is reported and the
// data are drawn without a curve.
#include "apps/vantrel-cli/cli_options.h"
#include "apps/vantrel-cli/session.h"
#include "app/settings.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "app/plot_routing.h"
#include "graphing/graph_page.h"
#include "graphing/graph_page3d.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"
#include "graphing/regression_page.h"
#include "lang/eval_hooks.h"
#include "output/display_form.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/png_writer.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

constexpr int kMargin = 8;   // white border around the formulas, in pixels
constexpr int kSpacing = 12; // between two entries

// One picture of the image: a formula or a graph page.
struct Picture {
  std::unique_ptr<DisplayForm> form;
  std::unique_ptr<GraphPage> graph;
  int width() const {
    if (form) return form->width();
    const Rect canvas = graph->canvas();
    return canvas.right - canvas.left;
  }
  int height() const {
    if (form) return form->height();
    const Rect canvas = graph->canvas();
    return canvas.bottom - canvas.top;
  }
};

// Sizes a graph page for the image. Items take their colours and widths
// from the page's size, so they are set again.
void fitGraph(GraphPage& page, int width, int height, const Settings& options) {
  const bool radians = alwaysGraphInRadians(options);
  page.setCanvas({0, 0, width, height});
  if (auto* page3D = dynamic_cast<GraphPage3D*>(&page)) page3D->applyOptions(options.axis3d, options.smoothShading, radians);
  if (auto* page2D = dynamic_cast<GraphPage2D*>(&page)) {
    page2D->view().alwaysRadians = radians;
    for (size_t i = 0; i < page2D->view().items.size(); ++i) page2D->afterItem(static_cast<int>(i));
  }
}

// The "Regression" page of an entry's value with `model` fitted; null when
// the value is no data that page takes (another plot, a formula).
std::unique_ptr<RegressionPage> regressionPage(const Expr* value, int model) {
  if (!value) return nullptr;
  PlotRequest request = preparePlot(value, PageKind::Regression);
  if (!request.error.empty() || (request.pageKind != PageKind::Regression && request.pageKind != PageKind::List))
    return nullptr;
  request.pageKind = PageKind::Regression;
  WString error;
  std::unique_ptr<GraphPage> page = buildPlotPage(request, nullptr, error);
  auto* regression = dynamic_cast<RegressionPage*>(page.get());
  if (!regression) return nullptr;
  page.release();
  std::unique_ptr<RegressionPage> out(regression);
  out->selectModel(model);
  return out;
}

const char* fitErrorText(RegressionError e) {
  switch (e) {
    case RegressionError::DifferentLengths: return "the x and y lists differ in length";
    case RegressionError::NotPositive: return "the model needs positive values";
    case RegressionError::TooFewPoints: return "too few points for the model";
    default: return "no fit";
  }
}

// Evaluates one entry in the session and lays out its result or takes its
// graph page; prints the error and returns false when it gives nothing to
// show. A picture drawn with a failure (a regression that did not fit)
// clears `complete`.
bool layoutEntry(Session& session, const std::string& utf8, int index, bool decimal, DisplayForm& form,
                 const CliOptions& options, const Settings& graphOptions, std::unique_ptr<GraphPage>& graph,
                 bool& complete) {
  EntryOutcome outcome = session.evaluate(utf8);
  graph = session.takePage();
  if (options.regressionModel != 0 && outcome.ok) {
    if (std::unique_ptr<RegressionPage> fitted = regressionPage(session.lastResult(), options.regressionModel)) {
      if (fitted->fitError() != RegressionError::None) {
        std::cerr << "vantrel-cli: entry " << index + 1 << ": Regression: " << fitErrorText(fitted->fitError())
                  << "\n";
        complete = false;
      }
      graph = std::move(fitted);
    }
  }
  if (graph) {
    fitGraph(*graph, options.graphWidth, options.graphHeight, graphOptions);
    return true;
  }
  Entry* entry = session.lastEntry();
  if (!outcome.ok && outcome.function == "Plot") {
    std::cerr << "vantrel-cli: entry " << index + 1 << ": Plot: " << outcome.message << "\n";
    return false;
  }
  if (outcome.ok && entry && (options.plotKey || options.pageKind || entryShowsPlot(*entry))) {
    std::cerr << "vantrel-cli: entry " << index + 1 << ": Plot: " << toUtf8(PlotMessage::Unable) << "\n";
    return false;
  }
  Expr* tree = outcome.ok ? session.lastResult() : nullptr;
  if (tree && decimal) {
    if (Expr* numeric = hookApproximate(deepCopy(tree))) tree = numeric;
  }
  if (!tree) {
    std::cerr << "vantrel-cli: entry " << index + 1 << ": "
              << (outcome.ok ? std::string("nothing to show") : outcome.errorText()) << "\n";
    return false;
  }
  return form.layout(tree);
}

}  // namespace

int runPngMode(const CliOptions& options) {
  std::vector<std::string> entries = options.expressions;
  if (entries.empty()) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) entries.push_back(line);
    }
  }
  if (entries.empty()) {
    std::cerr << "vantrel-cli: --png needs an entry (-e TEXT)\n";
    return 2;
  }
  ScreenFonts fonts;
  std::string error;
  if (!fonts.load(options.scale, &error)) {
    std::cerr << "vantrel-cli: " << error << "\n";
    return 1;
  }
  Settings sessionSettings;
  readSettings(defaultSettingsPath(), sessionSettings);
  for (const std::string& assignment : options.settings) {
    if (!applySetting(sessionSettings, assignment)) {
      std::cerr << "vantrel-cli: unknown setting '" << assignment << "' (see --help)\n";
      return 2;
    }
  }
  const bool decimal = options.decimal || sessionSettings.numberMode == 1;
  Session session(sessionSettings, decimal);
  session.setPlotKey(options.plotKey);
  session.setPageKind(options.pageKind);
  for (const std::string& path : options.loads) {
    std::string message;
    if (!session.load(path, message)) {
      std::cerr << "vantrel-cli: " << message << "\n";
      return 1;
    }
  }
  PrintSettings settings = session.printSettings();
  settings.exact = !decimal && evalMode() == EvalMode::Exact;
  std::vector<Picture> pictures;
  bool ok = true;
  int width = 1, height = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    Picture picture;
    picture.form = std::make_unique<DisplayForm>(fonts.fonts(), settings);
    if (!layoutEntry(session, entries[i], int(i), decimal, *picture.form, options,
                     sessionSettings, picture.graph, ok)) {
      ok = false;
      continue;
    }
    if (picture.graph) picture.form.reset();
    width = std::max(width, picture.width());
    height += (pictures.empty() ? 0 : kSpacing) + picture.height();
    pictures.push_back(std::move(picture));
  }
  if (pictures.empty()) return 1;
  // A single graph is the whole image; anything else gets a white border.
  const int margin = pictures.size() == 1 && pictures[0].graph ? 0 : kMargin;
  const int imageWidth = width + 2 * margin;
  const int imageHeight = height + 2 * margin;
  FrameBuffer fb;
  if (!fb.resize(imageWidth, imageHeight)) {
    std::cerr << "vantrel-cli: the formulas are too large for an image (" << imageWidth << " x "
              << imageHeight << " pixels)\n";
    return 1;
  }
  fb.fill(Colours::White);
  int y = margin;
  for (const Picture& picture : pictures) {
    if (picture.graph) {
      const int w = picture.width(), h = picture.height();
      picture.graph->setCanvas({margin, y, margin + w, y + h});
      // Pages that draw progressively finish before the picture is taken.
      for (int step = 0; step < 100000 && picture.graph->advance(); ++step) {
      }
      picture.graph->paint(fb, fonts.fonts().normal);
    } else {
      picture.form->draw(fb, margin, y, Colours::Black);
    }
    y += picture.height() + kSpacing;
  }
  if (!savePng(options.pngPath, fb, std::nullopt, &error)) {
    std::cerr << "vantrel-cli: cannot write " << options.pngPath << ": " << error << "\n";
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace vantrel::cli
