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

// A plot that failed: the entry shows the message with "Plot" as the function.
void takePlotError(Entry& entry, const WString& error) {
  entry.result.status = error == PlotMessage::OutOfMemory ? EntryStatus::OutOfMemory : EntryStatus::Error;
  entry.result.functionName = u"Plot";
  entry.result.message = error;
  entry.result.line = 0;
  entry.evaluated = true;
}

// The page's settings come back from the entry when it showed this kind
// before; the entry keeps the page's settings and kind.
void keepPage(Entry& entry, GraphPage& page) {
  if (entry.type == page.pageKind() && !entry.graphSettings.empty()) page.setRecordValues(entry.graphSettings);
  entry.type = page.pageKind();
  entry.graphSettings = page.recordValues();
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
  const PlotRequest request = preparePlot(tree, current);
  // A result whose variables no graph has (Plot(a*b*c)) is a plot that
  // failed, not a result: the entry says so, and keeps the kind and
  // settings of the page it showed before.
  if (request.error.empty() && request.pageKind == PageKind::None) {
    takePlotError(entry, PlotMessage::Unable);
    return nullptr;
  }
  WString error;
  std::unique_ptr<GraphPage> page = buildPlotPage(request, &sources, error);
  if (!page) {
    // A page that refused quietly (data of no form a statistics page knows)
    // leaves the entry its plain result.
    if (!error.empty()) takePlotError(entry, error);
    return nullptr;
  }
  keepPage(entry, *page);
  return page;
}

std::unique_ptr<GraphPage> entryPageOfKind(Entry& entry, Notebook* notebook) {
  const Expr* tree = resultTree(entry);
  if (drawnImage(entry) || (tree && (isPlotCall(tree) || isImagePlotCall(tree))))
    return entryGraphPage(entry, notebook, true);
  if (!tree || !isGraphKind(entry.type)) return nullptr;
  PlotRequest request;
  request.pageKind = entry.type;
  request.expression = tree;
  request.keepsPage = true;
  WString error;
  std::unique_ptr<GraphPage> page = buildPlotPage(request, nullptr, error);
  if (!page) {
    if (!error.empty()) takePlotError(entry, error);
    return nullptr;
  }
  keepPage(entry, *page);
  return page;
}

}  // namespace vantrel
