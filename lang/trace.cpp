/*
 * Collects the values that one named variable takes during an evaluation and turns them into a
 * result table. start arms the record, record appends a row only while armed and only for the
 * traced name, and takeTable builds the table and then clears everything. A new trace therefore
 * needs another call to start.
 */
#include "lang/trace.h"

#include "core/error_record.h"
#include "core/expr_builders.h"
#include "lang/eval_messages.h"

namespace vantrel {

void TraceRecord::start(WStringView name) {
  m_requested = true;
  m_name = name;
  m_rows.clear();
}

void TraceRecord::record(WStringView variable, WStringView script, int line, int level,
                         const Expr* value) {
  if (!m_requested || variable != m_name || !value) return;
  Row& row = m_rows.emplace_back();
  row.script = script;
  row.line = line;
  row.level = level;
  // The value is copied into the row's own Variable node block, so it outlives pool rewinds.
  row.value.store(value);
}

Expr* TraceRecord::takeTable() {
  if (m_rows.empty()) {
    clear();
    errorRecord().record(-1, messages::kTraceSource, messages::kNoValuesFound);
    return nullptr;
  }
  Expr* table = setKind(list(0), ExprKind::Table, static_cast<uint32_t>(m_rows.size() + 1));
  Expr* header = list(4);
  header->children[0] = symbol(u"Script");
  header->children[1] = symbol(u"Level");
  header->children[2] = symbol(u"Line");
  header->children[3] = symbol(u"Value");
  table->children[0] = header;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const Row& r = m_rows[i];
    Expr* row = list(4);
    row->children[0] = symbol(r.script);
    // Levels are shown one lower than they were recorded, so a row recorded at level 1 reads 0.
    row->children[1] = number(Complex(r.level - 1));
    row->children[2] = number(Complex(r.line));
    Expr* value = r.value.value();
    // A value that store refused as too large reads back as null and is shown as 0.
    row->children[3] = value ? value : number(Complex(0));
    table->children[i + 1] = row;
  }
  clear();
  return table;
}

void TraceRecord::clear() {
  m_requested = false;
  m_name.clear();
  m_rows.clear();
}

TraceRecord& traceRecord() {
  static TraceRecord record;
  return record;
}

}  // namespace vantrel
