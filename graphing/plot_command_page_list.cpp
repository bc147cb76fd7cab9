// The makers of the page kinds that live in their own modules. Each module
// adds its lines here: registerGraphPage(PageKind::..., itsMaker).
#include "graphing/graph_page3d.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"
#include "graphing/fractal_page.h"
#include "graphing/regression_page.h"
#include "graphing/stat_plot_page.h"

namespace vantrel {

namespace {

std::unique_ptr<GraphPage> makeStatPage(int kind) { return std::make_unique<StatPage>(kind); }
std::unique_ptr<GraphPage> makeRegressionPage(int) { return std::make_unique<RegressionPage>(); }
std::unique_ptr<GraphPage> makeFractalPage(int) { return std::make_unique<FractalPage>(); }

}  // namespace

void registerGraphPages() {
  // 3D pages (Function3D ... Cylindrical3D, Combined3D) and the 3D scatter.
  for (int kind : {PageKind::Function3D, PageKind::Parametric3D, PageKind::Spherical3D, PageKind::Cylindrical3D,
                   PageKind::Combined3D, PageKind::Scatter3D}) {
    registerGraphPage(kind, makeGraphPage3D);
  }
  // Statistics pages (Regression ... Scatter3D).
  registerGraphPage(PageKind::Regression, makeRegressionPage);
  for (int kind : {PageKind::Histogram, PageKind::Box, PageKind::Probability, PageKind::List}) {
    registerGraphPage(kind, makeStatPage);
  }
  // The fractal page (Fractal).
  registerGraphPage(PageKind::Fractal, makeFractalPage);
}

}  // namespace vantrel
