// Plot routing: the graph page an evaluated entry shows.
//
// After an entry was evaluated, a result that is a plot command (Plot,
// Plot3D, ListPlot, FunctionPlot ... VectorPlot, ImagePlot), or any result
// when the "Plot" key was used, becomes a graph page (graphing/
// plot_command_pages.h). The window and vantrel-cli --png both come here, so
// a graph never depends on the front end.
//
// - The entry's type becomes the page's kind; an entry that showed a page of
//   the same kind before gets that page's settings back (its window, colour,
//   style), and the entry keeps the settings of its page (graphSettings).
// - With the "Plot" key the entry's current page counts: vector, statistics
//   and parametric 3D pages keep their kind whatever the expression.
// - A combined graph (Plot(1, 3)) takes the items of the pages entries 1 and
//   3 show (entry numbers count the notebook's entries from 1).
// - A failure becomes the entry's error, with "Plot" as the function; a
//   result whose variables no graph has plots nothing and fails with "Unable
//   to plot", the entry keeping its page kind and settings; a page that
//   refuses quietly (data a statistics page does not know) leaves the entry
//   its plain result.
#pragma once

#include "app/entry.h"
#include "graphing/plot_command_pages.h"

#include <memory>

namespace vantrel {

class Notebook;

// Whether the entry's result is a command that shows a graph page by itself.
bool entryShowsPlot(const Entry& entry);

// The page of an evaluated entry: for a plot command's result, or any result
// when `plotKey` is set. Null when there is none: the entry then holds the
// error when a plot was asked for. `notebook` (may be null) gives the
// entries of combined graphs.
std::unique_ptr<GraphPage> entryGraphPage(Entry& entry, Notebook* notebook, bool plotKey);

// The page of the entry's own kind (one picked from the entry menu) with
// its result handed over as it is; a plot command's result is routed as
// with the "Plot" key. Null when the entry's type is no graph kind or it has
// no result, or when the page refuses the result (with the entry's error
// when the page gave a message).
std::unique_ptr<GraphPage> entryPageOfKind(Entry& entry, Notebook* notebook);

}  // namespace vantrel
