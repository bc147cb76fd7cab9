#include "app/plot_routing.h"

#include "app/expr_result_view.h"
#include "app/notebook.h"
#include "graphing/plot_command.h"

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

bool entryShowsPlot(const Entry& entry) {
  const Expr* tree = resultTree(entry);
  return tree && (isPlotCall(tree) || isImagePlotCall(tree));
}

std::unique_ptr<GraphPage> entryGraphPage(Entry& entry, Notebook* notebook, bool plotKey) {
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
