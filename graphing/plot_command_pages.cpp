#include "graphing/plot_command_pages.h"

#include "graphing/graph_page.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_image.h"

#include <map>

namespace vantrel {

namespace {

std::map<int, GraphPageMaker>& makers() {
  static std::map<int, GraphPageMaker> table;
  return table;
}

// The list registers through registerGraphPage, which comes back here: the
// flag is set first, so that call returns at once instead of waiting on
// itself. Pages are made on the user-interface thread only.
void registerOnce() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  registerGraphPages();
}

}  // namespace

std::vector<WString> GraphPage::inputLineLabels() const {
  switch (pageKind()) {
    case PageKind::Parametric2D: return {u"x=", u"y="};
    case PageKind::Parametric3D: return {u"x=", u"y=", u"z="};
    default: return {};
  }
}

void registerGraphPage(int pageKind, GraphPageMaker maker) {
  registerOnce();
  if (maker) makers()[pageKind] = maker;
  else makers().erase(pageKind);
}

GraphPageMaker graphPageMaker(int pageKind) {
  registerOnce();
  auto it = makers().find(pageKind);
  return it == makers().end() ? nullptr : it->second;
}

bool hasGraphPage(int pageKind) {
  registerOnce();
  return isGraph2DKind(pageKind) || pageKind == PageKind::Image || makers().count(pageKind) != 0;
}

std::unique_ptr<GraphPage> makeGraphPage(int pageKind) {
  registerOnce();
  auto it = makers().find(pageKind);
  if (it != makers().end()) return it->second(pageKind);
  if (isGraph2DKind(pageKind)) return std::make_unique<GraphPage2D>(pageKind);
  if (pageKind == PageKind::Image) return std::make_unique<ImagePage>();
  return nullptr;
}

}  // namespace vantrel

namespace vantrel {

namespace {

// Entries of a combined graph may be combined graphs themselves; a chain of
// them ends here instead of recursing without end.
int g_combineDepth = 0;
constexpr int kMaxCombineDepth = 8;

bool combine(GraphPage& page, const PlotRequest& request, const PlotSources* sources, WString& error) {
  const bool threeD = request.pageKind == PageKind::Combined3D;
  if (!sources || !sources->entryPage || g_combineDepth >= kMaxCombineDepth) {
    error = PlotMessage::Unable;
    return false;
  }
  ++g_combineDepth;
  struct Leave {
    ~Leave() { --g_combineDepth; }
  } leave;
  bool any = false;
  for (int n : request.entries) {
    std::unique_ptr<GraphPage> other = sources->entryPage(n);
    const int kind = other ? other->pageKind() : PageKind::None;
    if (threeD) {
      // Entries without a 3D graph are skipped.
      if (!other || !isGraph3DKind(kind)) continue;
      any = page.takeItemsFrom(*other) || any;
      continue;
    }
    if (other && isGraph3DKind(kind)) {
      error = PlotMessage::Multiple3D;
      return false;
    }
    if (!other || !isGraph2DKind(kind) || !page.takeItemsFrom(*other)) {
      error = PlotMessage::Unable;
      return false;
    }
    any = true;
  }
  if (!any) error = PlotMessage::Unable;
  return any;
}

}  // namespace

std::unique_ptr<GraphPage> buildPlotPage(const PlotRequest& request, const PlotSources* sources, WString& error) {
  error = request.error;
  if (!error.empty()) return nullptr;
  if (request.pageKind == PageKind::None || !request.expression) return nullptr;
  std::unique_ptr<GraphPage> page = makeGraphPage(request.pageKind);
  if (!page) {
    error = PlotMessage::NotImplemented;
    return nullptr;
  }
  page->setRelation(request.relation);
  for (size_t i = 0; i < request.windows.size(); ++i) {
    const PlotWindowList& w = request.windows[i];
    if (!page->setWindow(w.letter, static_cast<int>(i), w.values)) {
      error = PlotMessage::Window;
      return nullptr;
    }
  }
  const bool combined = request.pageKind == PageKind::Combined2D || request.pageKind == PageKind::Combined3D;
  // A page that refuses without a message (a statistics page given data of
  // no form it knows) plots nothing: the entry keeps its plain result.
  if (combined ? !combine(*page, request, sources, error) : !page->plotExpression(request.expression, error))
    return nullptr;
  return page;
}

std::unique_ptr<GraphPage> buildPlotPage(const Expr* result, int currentKind, const PlotSources* sources,
                                         WString& error) {
  return buildPlotPage(preparePlot(result, currentKind), sources, error);
}

}  // namespace vantrel
