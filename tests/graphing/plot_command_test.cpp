// Plot commands: the page kind each command form asks for, the checked
// window lists, and the page factory through which 3D, statistics and
// fractal pages are made (a stand-in page registered for a kind).
#include "graphing/graph_page.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_image.h"
#include "graphing/plot_command_pages.h"
#include "core/node_pool.h"
#include "output/expr_printer.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::tree;

// Every test in this fixture starts and ends with the shared node pool rewound, so trees parsed in
// one test do not stay allocated into the next.
class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override { nodePool().rewind(); }
  void TearDown() override { nodePool().rewind(); }
};

// Each row gives the source text, the page kind expected on success, the exact error text ("" for
// none) and how many checked window lists the request should carry.
TEST_F(PlotCommand, KindOfEachForm) {
  struct Case {
    const char* text;
    int kind;
    const char* error;
    size_t windows;
  } cases[] = {
      {"Plot(sin(x))", PageKind::Function2D, "", 0},
      {"Plot(x*y)", PageKind::Contour2D, "", 0},
      {"Plot3D(x*y)", PageKind::Function3D, "", 0},
      {"Plot(x, [t, 0, 1])", PageKind::Function2D, "", 1},
      {"Plot([cos(u), sin(u)], [u, 0, 1], parametric)", PageKind::Parametric2D, "", 1},
      {"Plot(u, [u, 0, 1], parametric)", PageKind::None, "Unknown plot type", 0},
      {"Plot(x, [x, 0, 1], implicit)", PageKind::None, "Not yet implemented", 0},
      {"Plot(x, [x, 0, 1], contour)", PageKind::None, "Not yet implemented", 0},
      {"Plot(x, [x, 0, 1], bogus)", PageKind::None, "Unknown plot type", 0},
      {"Plot(x, [x, 0, 1, 2, 3, 4, 5, 6])", PageKind::Function2D, "Window", 0},
      {"Plot(x, [2, 0, 1])", PageKind::Function2D, "Graphing variables can only be letters", 0},
      {"Plot(x, [x, 0, 2i])", PageKind::Function2D, "Window values must be real numbers", 0},
      {"Plot(x, [x, 0, y])", PageKind::Function2D, "Window values must be real numbers", 0},
      {"Plot(x, [x, 0, {1}])", PageKind::Function2D, "Window values must be real numbers", 0},
      {"Plot(x, [x, 0, cinf])", PageKind::Function2D, "Window values must be real numbers", 0},
      {"Plot(x, [x, -inf, 1])", PageKind::Function2D, "Window values must be real numbers", 0},
      {"Plot(x, [x, -pi, 2*pi])", PageKind::Function2D, "", 1},
      {"Plot(1, 3)", PageKind::Combined2D, "", 0},
      {"Plot(1, inf)", PageKind::Function2D, "", 0},  // no entry numbers: graphs of the two values
      {"Plot3D(1, 3)", PageKind::Combined3D, "", 0},
      {"Plot(sin(x), cos(x))", PageKind::Function2D, "", 0},
      {"Plot3D(x*y, [x, 0, 1], [y, 0, 1])", PageKind::Function3D, "", 2},
      {"Plot3D([u, v, u*v], [u, 0, 1], [v, 0, 1], parametric)", PageKind::Parametric3D, "", 2},
      {"Plot3D(u, [u, 0, 1], [v, 0, 1], spherical)", PageKind::Spherical3D, "", 2},
      {"Plot3D(u, [u, 0, 1], [v, 0, 1], cylindrical)", PageKind::Cylindrical3D, "", 2},
      {"Plot3D(u, [u, 0, 1], [v, 0, 1], polar)", PageKind::None, "Unknown plot type", 0},
      {"Plot3D(u, [u, 0, 1], [2, 0, 1], function)", PageKind::Function3D, "Graphing variables can only be letters", 1},
      {"ListPlot([1, 2, 3])", PageKind::List, "", 0},
      {"ListPlot([1, 2], [3, 4], scatter)", PageKind::List, "", 0},
      {"ListPlot([1, 2], histogram)", PageKind::Histogram, "", 0},
      {"ListPlot([1, 2], box)", PageKind::Box, "", 0},
      {"ListPlot([1, 2], normal)", PageKind::Probability, "", 0},
      {"ListPlot([1, 2], pie)", PageKind::None, "Unknown plot type", 0},
      {"ListPlot3D([1, 2], [3, 4], [5, 6])", PageKind::Scatter3D, "", 0},
      {"ImagePlot([[0, 1]])", PageKind::Image, "", 0},
      {"ImagePlot([[0, 1]], color)", PageKind::Image, "", 0},
      {"ImagePlot([[0, 1]], gray)", PageKind::None, "Unable to plot", 0},
      {"VectorPlot([y, x])", PageKind::Vector2D, "", 0},
      {"FractalPlot(z^2 + c)", PageKind::Fractal, "", 0},
      {"ParametricPlot3D([u, v, u*v], [u, 0, 1], [v, 0, 1])", PageKind::Parametric3D, "", 2},
      // Classification of a plain result, as with the "Plot" key.
      {"x*y", PageKind::Function3D, "", 0},
      {"{1, 2, 3}", PageKind::List, "", 0},
      {"{1, 2, 3} + T", PageKind::Function2D, "", 0},
      {"{{1, 2}, {3, 4}, {5, 6}}", PageKind::Scatter3D, "", 0},
      {"sin(x + T)", PageKind::Function2D, "", 0},
      {"y", PageKind::Function3D, "", 0},
      {"u*v", PageKind::Parametric3D, "", 0},
      {"{cos(u), sin(u), u}", PageKind::Parametric3D, "", 0},
      {"{cos(u), sin(u)}", PageKind::Parametric2D, "", 0},
      {"r", PageKind::Cylindrical3D, "", 0},
      {"z^2 + c", PageKind::Fractal, "", 0},
      {"a*b*c", PageKind::None, "", 0},
  };
  for (const Case& c : cases) {
    // The pool is rewound per case as well, so the many trees parsed in this one loop do not build
    // up.
    nodePool().rewind();
    const PlotRequest r = preparePlot(tree(c.text));
    // The kind is compared only when no error is expected: on error the left side is forced to 0
    // and the right side is 0 too. For example, "Plot(x, [2, 0, 1])" carries Function2D with an
    // error, and both sides become 0.
    EXPECT_EQ(r.pageKind * (r.error.empty() ? 1 : 0), c.error[0] ? 0 : c.kind) << c.text;
    EXPECT_EQ(toUtf8(r.error), c.error) << c.text;
    // Windows that were checked before a failing one stay in the request: the "[u, 0, 1], [2, 0,
    // 1], function" case keeps one window although it reports an error.
    EXPECT_EQ(r.windows.size(), c.windows) << c.text;
  }
}

TEST_F(PlotCommand, ArgumentsAndRelationsReachTheRequest) {
  // Entry numbers come from the arguments of Plot; as the expectation shows, 3.7 ends up as entry
  // 3.
  PlotRequest r = preparePlot(tree("Plot(1, 3.7)"));
  EXPECT_EQ(r.entries, (std::vector<int>{1, 3}));
  r = preparePlot(tree("ImagePlot([[0, 1]], color)"));
  EXPECT_EQ(r.relation, 1);
  r = preparePlot(tree("ImagePlot([[0]], [[1]], [[0]])"));
  ASSERT_TRUE(r.expression && r.expression->is(ExprKind::List));
  EXPECT_EQ(r.expression->count, 3u);
  // One parametric surface of three components is one item of three.
  r = preparePlot(tree("Plot3D([u, v, u*v], [u, 0, 1], [v, 0, 2], parametric)"));
  // The three components of one parametric surface stay grouped as a single child of the list, not
  // three separate items.
  ASSERT_TRUE(r.expression && r.expression->is(ExprKind::List));
  ASSERT_EQ(r.expression->count, 1u);
  EXPECT_EQ(r.expression->child(0)->count, 3u);
  // The second window is the v list; its letter and its two bounds, 0 and 2, are checked.
  EXPECT_EQ(r.windows[1].letter, u'v');
  EXPECT_EQ(r.windows[1].values, (std::vector<double>{0, 2}));
  // ListPlot's word is not part of the data.
  r = preparePlot(tree("ListPlot([1, 2], [3, 4], histogram)"));
  ASSERT_TRUE(r.expression && r.expression->is(ExprKind::List));
  EXPECT_EQ(r.expression->count, 2u);
}

TEST_F(PlotCommand, TheCurrentPageIsKeptByThePagesThatKeepTheirKind) {
  const Expr* e = tree("x*y");
  struct Case {
    int current;
    bool keeps;
  } cases[] = {{PageKind::Vector2D, true},      {PageKind::Histogram, true},   {PageKind::Parametric3D, true},
               {PageKind::Implicit2D, true},    {PageKind::Contour2D, true},   {PageKind::Function2D, false},
               {PageKind::Function3D, false},   {PageKind::List, false},       {PageKind::None, false}};
  for (const Case& c : cases) {
    // The same x*y tree is prepared against each current page kind. Kinds marked to keep report
    // themselves as the page kind; every other kind gets the plain classification of x*y,
    // Function3D.
    const PlotRequest r = preparePlot(e, c.current);
    EXPECT_EQ(r.keepsPage, c.keeps) << c.current;
    EXPECT_EQ(r.pageKind, c.keeps ? c.current : PageKind::Function3D) << c.current;
  }
  // With Plot3D the implicit and contour pages give way to a 3D page.
  EXPECT_EQ(preparePlot(tree("Plot3D(x*y)"), PageKind::Contour2D).pageKind, PageKind::Function3D);
}

// A stand-in for a page module: remembers what the plot command gave it.
struct FakePage final : GraphPage {
  // The page kind it reports is exactly the one it was made with, so one maker can serve any
  // registered kind.
  explicit FakePage(int kind) : kind(kind) {}
  int pageKind() const override { return kind; }
  const WString& title() const override { return name; }
  // It stores the printed text of the expression and always succeeds, which lets tests compare
  // what the plot command passed in.
  bool plotExpression(const Expr* e, WString&) override {
    expression = toUtf8(plotText(e));
    return true;
  }
  // Every call is recorded, even one that is refused; only lists of two or more values are
  // accepted, which is how a single-value window turns into the "Window" error.
  bool setWindow(WChar letter, int axis, const std::vector<double>& values) override {
    windows.push_back({letter, axis, values});
    return values.size() >= 2;
  }
  // With no plotted expression it reports 0 items, otherwise exactly 1.
  int itemCount() const override { return expression.empty() ? 0 : 1; }
  bool takeItemsFrom(GraphPage& other) override {
    // The other page must itself be a FakePage. Its expression is appended with a trailing ";", so
    // the order in which entries were taken can be read back as one string.
    taken += static_cast<FakePage&>(other).expression + ";";
    return true;
  }
  void setCanvas(const Rect&) override {}
  Rect canvas() const override { return {}; }
  void paint(FrameBuffer&, Font*) override {}

  struct Window {
    WChar letter;
    int axis;
    std::vector<double> values;
  };
  int kind;
  WString name = u"Fake";
  std::string expression;
  std::string taken;
  std::vector<Window> windows;
};

// It has the maker's shape: it takes a kind and returns a new page that owns nothing else.
std::unique_ptr<GraphPage> makeFake(int kind) { return std::make_unique<FakePage>(kind); }

// Puts a maker in place for the test and the real one back afterwards.
class MakerScope {
 public:
  // The maker already registered for the kind is saved before the new one is put in place. The
  // destructor restores it, so scopes release in reverse order and later tests see the real maker
  // again.
  MakerScope(int kind, GraphPageMaker maker) : m_kind(kind), m_saved(graphPageMaker(kind)) {
    registerGraphPage(kind, maker);
  }
  ~MakerScope() { registerGraphPage(m_kind, m_saved); }

 private:
  int m_kind;
  GraphPageMaker m_saved;
};

TEST_F(PlotCommand, RegisteredPagesAreBuiltWithWindowsInAxisOrder) {
  WString error;
  {
    // Without a maker the kind is not implemented yet.
    MakerScope none(PageKind::Cylindrical3D, nullptr);
    // With no maker registered for the kind, building fails with "Not yet implemented" rather than
    // returning a page.
    EXPECT_FALSE(buildPlotPage(tree("Plot3D(u*v, [u, 0, 1], [v, 0, 2], cylindrical)"), 0, nullptr, error));
    EXPECT_EQ(error, u"Not yet implemented");
  }
  MakerScope fake(PageKind::Cylindrical3D, makeFake);
  std::unique_ptr<GraphPage> page =
      buildPlotPage(tree("Plot3D(u*v, [u, 0, 1], [v, 0, 2], cylindrical)"), 0, nullptr, error);
  ASSERT_TRUE(page) << toUtf8(error);
  auto& made = static_cast<FakePage&>(*page);
  EXPECT_EQ(made.expression, "u*v");
  // Windows reach the page in axis order: u on axis 0, v on axis 1, each with its own values.
  ASSERT_EQ(made.windows.size(), 2u);
  EXPECT_EQ(made.windows[0].letter, u'u');
  EXPECT_EQ(made.windows[0].axis, 0);
  EXPECT_EQ(made.windows[1].letter, u'v');
  EXPECT_EQ(made.windows[1].axis, 1);
  EXPECT_EQ(made.windows[1].values, (std::vector<double>{0, 2}));

  // A window form the page refuses is "Window", and nothing is plotted.
  EXPECT_FALSE(buildPlotPage(tree("Plot3D(u*v, [u, 0, 1], [v], cylindrical)"), 0, nullptr, error));
  EXPECT_EQ(error, u"Window");
}

TEST_F(PlotCommand, CombinedGraphsTakeTheItemsOfTheirEntries) {
  MakerScope combined(PageKind::Combined3D, makeFake);
  MakerScope function(PageKind::Function3D, makeFake);
  // Entry n shows Plot3D(n*x*y); entry 2 shows a 2D graph.
  PlotSources sources;
  // This maps an entry number to the page that entry would show. Entries 1 and 3 build 3D pages
  // through the fake Function3D maker, and entry 2 builds a 2D page.
  sources.entryPage = [](int n) -> std::unique_ptr<GraphPage> {
    WString error;
    const std::string text = n == 2 ? "Plot(x)" : n == 1 ? "Plot3D(x*y)" : "Plot3D(x+y)";
    return buildPlotPage(tree(text), 0, nullptr, error);
  };
  WString error;
  // Plot3D(1, 2, 3) asks for entries 1, 2 and 3. Entry 2 has only a 2D graph and is skipped, so
  // only entries 1 and 3 are taken, in order.
  std::unique_ptr<GraphPage> page = buildPlotPage(tree("Plot3D(1, 2, 3)"), 0, &sources, error);
  ASSERT_TRUE(page) << toUtf8(error);
  // 3D combines skip entries without a 3D graph.
  EXPECT_EQ(static_cast<FakePage&>(*page).taken, "x*y;x+y;");

  // A 2D combined graph refuses an entry that shows a 3D graph.
  EXPECT_FALSE(buildPlotPage(tree("Plot(2, 3)"), 0, &sources, error));
  EXPECT_EQ(error, u"Use Plot3D to graph multiple 3D plots");
  // ... and takes the items of 2D graphs.
  sources.entryPage = [](int n) -> std::unique_ptr<GraphPage> {
    WString error;
    return buildPlotPage(tree(n == 1 ? "Plot(x)" : "Plot(x^2, x^3)"), 0, nullptr, error);
  };
  // No maker is replaced for Combined2D, so the page built here is the registered one. It takes
  // one item from entry 1 and two from entry 2's Plot(x^2, x^3), 3 in all.
  page = buildPlotPage(tree("Plot(1, 2)"), 0, &sources, error);
  ASSERT_TRUE(page) << toUtf8(error);
  EXPECT_EQ(page->pageKind(), PageKind::Combined2D);
  EXPECT_EQ(page->itemCount(), 3);
}

TEST_F(PlotCommand, ImagePagesInGreyColourAndChannels) {
  struct Case {
    const char* text;
    // Each case fixes the colours of its top-left and bottom-right pixels, which are checked after
    // the build.
    Colour topLeft, bottomRight;
  } cases[] = {
      {"ImagePlot([[0, 0.5], [2, 1]])", 0x000000, 0xFFFFFF},
      {"ImagePlot([[0.5, 0], [0, 1]], color)", 0x7FFFFF, 0xFFFFFF},
      {"ImagePlot([[1, 0], [0, 0]], [[0, 0], [0, 1]], [[0.2, 0], [0, 1]])", rgbColour(255, 0, 51), rgbColour(0, 255, 255)},
  };
  for (const Case& c : cases) {
    nodePool().rewind();
    WString error;
    std::unique_ptr<GraphPage> page = buildPlotPage(tree(c.text), 0, nullptr, error);
    ASSERT_TRUE(page) << c.text << ": " << toUtf8(error);
    auto& image = static_cast<ImagePage&>(*page);
    ASSERT_EQ(image.width(), 2) << c.text;
    EXPECT_EQ(image.pixel(0, 0), c.topLeft) << c.text;
    EXPECT_EQ(image.pixel(1, 1), c.bottomRight) << c.text;
  }
  // These are refused: ragged rows, a flat list instead of a matrix, a symbolic entry, and channel
  // matrices of different sizes. Each gives the same "Unable to plot" error.
  for (const char* bad : {"ImagePlot([[1, 2], [3]])", "ImagePlot([1, 2])", "ImagePlot([[x]])",
                          "ImagePlot([[0]], [[1, 1]], [[0]])"}) {
    WString error;
    EXPECT_FALSE(buildPlotPage(tree(bad), 0, nullptr, error)) << bad;
    EXPECT_EQ(error, u"Unable to plot") << bad;
  }
}

TEST_F(PlotCommand, StatisticsPagesRefuseUnknownDataQuietly) {
  // Data of no statistics form plots nothing and reports nothing: the entry
  // keeps its plain result instead of "Unable to plot".
  for (const char* text : {"ListPlot([x, 2], histogram)", "ListPlot([x, 2])", "ListPlot([[1, 2], [3]], box)",
                           "ListPlot([1, y], normal)", "ListPlot3D([x], [1], [2])", "ListPlot3D([1, 2], [3])"}) {
    nodePool().rewind();
    // The error starts out non-empty to show that a refused statistics plot clears it rather than
    // leaving old text behind.
    WString error = u"stale";
    EXPECT_FALSE(buildPlotPage(tree(text), 0, nullptr, error)) << text;
    EXPECT_EQ(toUtf8(error), "") << text;
  }
}

TEST_F(PlotCommand, ImageViewsScaleByWholeFactorsAndCentre) {
  ImagePage page;
  // The image is 2 × 1. drawPixel fills pixels in order and refuses once every pixel has been
  // drawn.
  ASSERT_TRUE(page.startDrawing(2, 1));
  EXPECT_TRUE(page.drawPixel(0x0000FF));
  EXPECT_TRUE(page.drawPixel(0xFF0000));
  EXPECT_FALSE(page.drawPixel(0));  // past the last pixel
  FrameBuffer fb;
  ASSERT_TRUE(fb.resize(25, 10));
  page.setCanvas({0, 0, 25, 10});
  EXPECT_EQ(page.viewMode(), ImagePage::ViewMode::Scaled);
  // The scale is the largest whole factor that fits: the minimum of 25 / 2 = 12 and 10 / 1 = 10 is
  // 10. The scaled width of 20 leaves 5 columns, so the image starts at x = 2 and column 22 stays
  // white.
  EXPECT_EQ(page.scale(), 10);
  page.paint(fb, nullptr);
  // Two 10 x 10 blocks from x = 2 (centred), red then blue.
  EXPECT_EQ(fb.row(5)[1], rgb565(Colours::White));
  EXPECT_EQ(fb.row(5)[2], rgb565(0x0000FF));
  EXPECT_EQ(fb.row(0)[11], rgb565(0x0000FF));
  EXPECT_EQ(fb.row(9)[12], rgb565(0xFF0000));
  EXPECT_EQ(fb.row(5)[22], rgb565(Colours::White));
  // In normal mode the image is drawn one pixel per pixel and centred: x = (25 − 2) / 2 = 11 and y
  // = (10 − 1) / 2 = 4, with row 5 left white.
  page.setViewMode(ImagePage::ViewMode::Normal);
  page.paint(fb, nullptr);
  EXPECT_EQ(fb.row(4)[11], rgb565(0x0000FF));
  EXPECT_EQ(fb.row(4)[12], rgb565(0xFF0000));
  EXPECT_EQ(fb.row(5)[11], rgb565(Colours::White));
  // A zero width is refused, and so is any side larger than kMaxImageSide.
  EXPECT_FALSE(page.startDrawing(0, 5));
  EXPECT_FALSE(page.startDrawing(kMaxImageSide + 1, 1));
}

}  // namespace
}  // namespace vantrel
