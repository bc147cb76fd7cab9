// Trace: recording every value a variable takes during one evaluation.
//
// "Trace"(x) names the variable and empties the rows; from then on every
// assignment to x (statement-level, compound, parameter binding) appends a
// row with the running script's name, the line, the run nesting level and a
// stored copy of the value. At the end of the top-level run the rows become
// the result: a Table with the header "Script", "Level", "Line", "Value".
#pragma once

#include "core/expr.h"
#include "core/wstring.h"
#include "lang/variables.h"

#include <vector>

namespace vantrel {

class TraceRecord {
 public:
  // Starts tracing `name` with no rows.
  void start(WStringView name);
  bool requested() const { return m_requested; }
  // Appends a row when `variable` is the traced one.
  void record(WStringView variable, WStringView script, int line, int level, const Expr* value);
  size_t rowCount() const { return m_rows.size(); }
  // The table of the rows, or null with "No values found." recorded under
  // "Trace" when there are none. Either way the rows and the request end.
  Expr* takeTable();
  void clear();

 private:
  struct Row {
    WString script;
    int line = -1;
    int level = 0;
    Variable value;
  };
  bool m_requested = false;
  WString m_name;
  std::vector<Row> m_rows;
};

// The program's trace record.
TraceRecord& traceRecord();

}  // namespace vantrel
