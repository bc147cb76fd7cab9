// The makers of the page kinds that live in their own modules. Each module
// adds its lines here: registerGraphPage(PageKind::..., itsMaker).
#include "graphing/graph_page3d.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"

namespace vantrel {

void registerGraphPages() {
  // 3D pages (Function3D ... Cylindrical3D, Combined3D) and the 3D scatter.
  for (int kind : {PageKind::Function3D, PageKind::Parametric3D, PageKind::Spherical3D, PageKind::Cylindrical3D,
                   PageKind::Combined3D, PageKind::Scatter3D}) {
    registerGraphPage(kind, makeGraphPage3D);
  }
  // Statistics pages (Regression ... Scatter3D).
  // The fractal page (Fractal).
}

}  // namespace vantrel
