/*
 * Keeps one error at a time in a single process-wide record: each record call overwrites state,
 * line, source and message, and take hands them out as a TakenError with a display name, then
 * clears the record.
 */
#include "core/error_record.h"

#include "core/function_id.h"

namespace vantrel {

void ErrorRecord::record(int line, WStringView source, WStringView message) {
  recordWithState(ErrorState::Error, line, source, message);
}

void ErrorRecord::recordWithDetail(int line, WStringView source, WStringView message,
                                   WStringView detail) {
  recordWithState(ErrorState::Error, line, source, message);
  m_detail = detail;
}

void ErrorRecord::recordFunction(uint8_t functionId, WStringView message, WStringView detail) {
  recordWithState(ErrorState::Error, m_contextLine, m_contextSource, message);
  m_functionId = functionId;
  m_detail = detail;
}

void ErrorRecord::recordWithState(ErrorState state, int line, WStringView source,
                                  WStringView message) {
  m_state = state;
  m_line = line;
  m_source = source;
  m_message = message;
}

TakenError ErrorRecord::take(WString (*functionName)(uint8_t)) {
  TakenError taken;
  taken.state = m_state;
  // The stored line is zero-based: 4 is reported as 5, and a cleared record's −1 as 0.
  taken.line = m_line + 1;
  // A non-zero function id with a naming callback names the error by its function; otherwise the
  // source text is the name.
  taken.name = (m_functionId != 0 && functionName) ? functionName(m_functionId) : m_source;
  // A function without a printed name (Table, rgb) is named as it is typed.
  if (m_functionId != 0 && functionName && taken.name.empty()) taken.name = functionSpelling(m_functionId);
  taken.message = m_message;
  taken.detail = m_detail;
  clear();
  return taken;
}

void ErrorRecord::clear() {
  m_state = ErrorState::None;
  m_functionId = 0;
  m_line = -1;
  m_source.clear();
  m_message.clear();
  m_detail.clear();
}

ErrorRecord& errorRecord() {
  static ErrorRecord record;
  return record;
}

}  // namespace vantrel
