// The services the built-in function library needs from the layers above the
// algebra engine, as callbacks those layers install at start-up: running
// script and code-file functions (the stack machine), the one-line text form
// of a tree (the printer), the script timer, the clock, and where data files
// live. The algebra engine never includes those layers; a hook left empty
// makes the functions that need it give nothing (the call stays as typed).
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <string>

namespace vantrel {

// Runs the script or code-file function `name` that takes `arguments->count`
// parameters on the elements of the List `arguments`; its result, or null when
// no such function is loaded or the run gives nothing.
using LibraryFunctionCall = Expr* (*)(WStringView name, Expr* arguments);

// The local date and time, as the "Date" function reads it.
struct LocalTime {
  int year = 0, month = 0, day = 0;                      // month and day from 1
  int hour = 0, minute = 0, second = 0, millisecond = 0;  // hour 0–23
};

struct BuiltinHooks {
  LibraryFunctionCall callLibraryFunction = nullptr;
  // The one-line text of a tree, as the printer writes it (messages, String).
  // Without it the debug form is used.
  WString (*printExpr)(const Expr* e) = nullptr;
  // Milliseconds since the script command "reset" (the "time" setting).
  double (*elapsedMilliseconds)() = nullptr;
  // The clock; without it the C library's local time is used.
  LocalTime (*localTime)() = nullptr;
  // The folder LoadList and LoadMatrix read from; empty means there is none
  // and no file is found (never the process's working directory).
  std::string dataDirectory;
};

// The Engine (app/engine.h) sets them.
void setBuiltinHooks(const BuiltinHooks& hooks);
const BuiltinHooks& builtinHooks();

// Sets the hooks for a scope and restores the previous ones when it ends:
// for code that runs the library without an Engine (its own tests).
class ScopedBuiltinHooks {
 public:
  explicit ScopedBuiltinHooks(const BuiltinHooks& hooks) : m_saved(builtinHooks()) { setBuiltinHooks(hooks); }
  ~ScopedBuiltinHooks() { setBuiltinHooks(m_saved); }
  ScopedBuiltinHooks(const ScopedBuiltinHooks&) = delete;
  ScopedBuiltinHooks& operator=(const ScopedBuiltinHooks&) = delete;

 private:
  BuiltinHooks m_saved;
};

// Runs a library function through the installed hook; null without one.
Expr* callLibraryFunction(WStringView name, Expr* arguments);
// The text form of a tree through the installed printer (debug form without).
WString printedText(const Expr* e);
// The local time through the hook or the C library.
LocalTime currentLocalTime();

}  // namespace vantrel
