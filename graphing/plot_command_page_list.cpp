// The makers of the page kinds that live in their own modules. Each module
// adds its lines here: registerGraphPage(PageKind::..., itsMaker).
#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"

namespace vantrel {

void registerGraphPages() {
  // 3D pages (Function3D ... Cylindrical3D, Combined3D).
  // Statistics pages (Regression ... Scatter3D).
  // The fractal page (Fractal).
}

}  // namespace vantrel
