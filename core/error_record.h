// The error record: the one global record through which every failure of the
// language, the library and the plot commands reaches the entry being evaluated.
//
// A failing operation records its message once, where it happens, and returns
// nothing; callers pass the failure up without overwriting the record. When an
// entry finishes it takes the error, which clears the record. While the record
// holds an error every nested run returns at once.
#pragma once

#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

enum class ErrorState : int {
  None = 0,
  Error = 1,
  Cancelled = 2,
  UserMessage = 100,  // from "Message": shown without the error labels
};

// What an entry receives when it takes the error.
struct TakenError {
  ErrorState state = ErrorState::None;
  int line = 0;        // 1-based for display; 0 when there is no line
  WString name;        // function name when an id is set, otherwise the source
  WString message;
  WString detail;      // the "Try: " text, possibly empty
};

class ErrorRecord {
 public:
  void record(int line, WStringView source, WStringView message);
  void recordWithDetail(int line, WStringView source, WStringView message, WStringView detail);
  // A built-in function records its own id; the current line and source stay.
  void recordFunction(uint8_t functionId, WStringView message, WStringView detail = {});
  void recordWithState(ErrorState state, int line, WStringView source, WStringView message);

  bool hasError() const { return m_state != ErrorState::None; }
  ErrorState state() const { return m_state; }
  uint8_t functionId() const { return m_functionId; }
  int line() const { return m_line; }
  const WString& source() const { return m_source; }
  const WString& message() const { return m_message; }
  const WString& detail() const { return m_detail; }

  // The line and source that a function error is reported with.
  void setContext(int line, WStringView source) { m_contextLine = line; m_contextSource = source; }

  // Returns the fields for display and clears the record. `functionName` maps
  // a function id to its printed name (the name table lives above core).
  TakenError take(WString (*functionName)(uint8_t) = nullptr);
  void clear();

 private:
  ErrorState m_state = ErrorState::None;
  uint8_t m_functionId = 0;
  int m_line = -1;
  WString m_source;
  WString m_message;
  WString m_detail;
  int m_contextLine = -1;
  WString m_contextSource;
};

// The program's single error record.
ErrorRecord& errorRecord();

}  // namespace vantrel
