// ValueTable: the table of values of a 2D graph page (tool "Table").
//
// Key concepts
// - Row k shows the parameter t = Start + k x Step and the values there:
//   on a "Function 2D" page one column per curve (header y, or y1, y2, ...
//   with several curves); on a "Polar 2D" page θ and r; on a "Parametric 2D"
//   page u, x and y. Polar and parametric tables show the traced curve.
//   Other pages have no table: "Table is not available for this graph.".
// - "Start=" and "Step=" are fields under the table; a Start left empty
//   takes the traced parameter when the table is opened (else 0). Up and
//   down move Start by one Step, page up and down by a screenful.
// - Values are evaluated directly by the items at the view's time, with 6
//   significant digits; a value that cannot be computed shows "undefined".
#pragma once

#include "graphing/graph_page.h"

#include <vector>

namespace vantrel {

inline constexpr char16_t kTableNotAvailable[] = u"Table is not available for this graph.";

class ValueTable {
 public:
  // Whether the page has a table (and an item to tabulate).
  static bool available(const GraphPage2D& page);

  // Called when the table is shown: an empty Start takes the traced
  // parameter of the page's view.
  void open(const GraphPage2D& page);
  // The column headers and the texts of row k.
  std::vector<WString> header(const GraphPage2D& page) const;
  std::vector<WString> row(GraphPage2D& page, int k) const;

  // "Start=" and "Step="; setField refuses a text that is no finite
  // constant (a zero step too) and leaves the value as it was.
  std::vector<PageField> fields() const;
  bool setField(size_t index, WStringView text);
  double start() const { return m_start; }
  double step() const { return m_step; }

  // Up: Start - Step, down: Start + Step.
  bool arrowKey(ArrowKey key);
  // Moves Start by `rows` steps.
  void scroll(int rows);

  // Rows that fit into an area of this height under the header.
  static int rowsFitting(int height, const Font& font);
  int lastRowCount() const { return m_rows; }
  // Draws the table into `area` with the view's colours.
  void paint(GraphPage2D& page, FrameBuffer& frame, Font& font, const Rect& area);

 private:
  WString m_startText = u"0";
  WString m_stepText = u"1";
  double m_start = 0;
  double m_step = 1;
  int m_rows = 0;
};

}  // namespace vantrel
