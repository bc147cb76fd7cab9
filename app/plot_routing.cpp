#include "app/plot_routing.h"

#include "app/expr_result_view.h"
#include "app/notebook.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_draw.h"
#include "graphing/plot_command_image.h"

namespace vantrel {

namespace {

const Expr* resultTree(const Entry& entry) {
  if (entry.result.status != EntryStatus::Ok) return nullptr;
  const auto* view = dynamic_cast<const ExprResultView*>(entry.view.get());
  return view ? view->tree() : nullptr;
}

// The page an entry shows now, built afresh (for combined graphs): only
// entries whose type is a graph kind show one.
std::unique_ptr<GraphPage> shownPage(const Entry& entry, const PlotSources& sources) {
  const Expr* tree = resultTree(entry);
  if (!tree || !isGraphKind(entry.type)) return nullptr;
  WString error;
  std::unique_ptr<GraphPage> page = buildPlotPage(tree, entry.type, &sources, error);
  if (page && page->pageKind() == entry.type && !entry.graphSettings.empty())
    page->setRecordValues(entry.graphSettings);
  return page;
}

}  // namespace

// The picture DrawWindow and DrawColor made in the entry's last evaluation.
const ImagePage* drawnImage(const Entry& entry) {
  if (entry.result.status != EntryStatus::Ok || !entry.drawing) return nullptr;
  return entry.drawing->image.get();
}

bool entryShowsPlot(const Entry& entry) {
  if (drawnImage(entry)) return true;
  const Expr* tree = resultTree(entry);
  return tree && (isPlotCall(tree) || isImagePlotCall(tree));
}

std::unique_ptr<GraphPage> entryGraphPage(Entry& entry, Notebook* notebook, bool plotKey) {
  if (const ImagePage* image = drawnImage(entry)) {
    auto page = std::make_unique<ImagePage>(*image);
    if (entry.type == PageKind::Image && !entry.graphSettings.empty()) page->setRecordValues(entry.graphSettings);
    entry.type = PageKind::Image;
    entry.graphSettings = page->recordValues();
    return page;
  }
  const Expr* tree = resultTree(entry);
  if (!tree || (!plotKey && !isPlotCall(tree) && !isImagePlotCall(tree))) return nullptr;
  PlotSources sources;
  if (notebook) {
    sources.entryPage = [notebook, &sources, &entry](int n) -> std::unique_ptr<GraphPage> {
      EntryList& list = notebook->entries();
      if (n < 1 || n > list.count() || &list.at(n - 1) == &entry) return nullptr;
      return shownPage(list.at(n - 1), sources);
    };
  }
  const int current = plotKey && isGraphKind(entry.type) ? entry.type : PageKind::None;
  WString error;
  std::unique_ptr<GraphPage> page = buildPlotPage(tree, current, &sources, error);
  if (!page) {
    if (!error.empty()) {
      entry.result.status = error == PlotMessage::OutOfMemory ? EntryStatus::OutOfMemory : EntryStatus::Error;
      entry.result.functionName = u"Plot";
      entry.result.message = error;
      entry.result.line = 0;
      entry.evaluated = true;
    }
    return nullptr;
  }
  if (entry.type == page->pageKind() && !entry.graphSettings.empty()) page->setRecordValues(entry.graphSettings);
  entry.type = page->pageKind();
  entry.graphSettings = page->recordValues();
  return page;
}

}  // namespace vantrel
