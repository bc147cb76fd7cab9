// Script parameters: the typed declarations of a script function and the
// binding of a call's arguments to them.
//
// A declaration is "[type ]name[=default]" or "name(text)". The type checks
// the argument ("number", "list", "matrix", "variable", ...); a default lets a
// call leave the parameter out; the type "variables" takes, when left out,
// the one variable of the argument before it (so Limit(f, 0) can mean the
// variable of f). "name(text)" binds the argument as a user function whose
// parameters are the names in `text`.
#pragma once

#include "core/complex.h"
#include "core/expr.h"
#include "core/wstring.h"

#include <vector>

namespace vantrel {

class VariableTable;

enum class ParamType : uint8_t {
  Any, Number, NumberList, List, Matrix, Variables, Integer, Real, Complex, Variable, String,
};

struct ScriptParameter {
  WString name;
  ParamType type = ParamType::Any;
  bool hasDefault = false;
  Complex defaultValue;
  bool isFunction = false;          // declared as name(text)
  std::vector<WString> functionParams;  // the names of `text`
  WString declaration;              // the declaration as written
};

// A script declares at most this many parameters.
inline constexpr size_t kMaxScriptParameters = 16;

// Parses one declaration; false when it is not one.
bool parseParameter(WStringView declaration, ScriptParameter& out);
// Parses declarations separated by ","; a "," inside round brackets does not
// separate. False, with "Syntax Error" recorded at line -1 under `source`,
// for a bad declaration or more than kMaxScriptParameters.
bool parseParameterList(WStringView text, std::vector<ScriptParameter>& out, WStringView source);
// The declarations joined by ",".
WString parameterListText(const std::vector<ScriptParameter>& params);

// The simple number reader of defaults: "2", "1.5ᴇ3", "2π", "π", "2^0.5".
bool readSimpleNumber(WStringView text, Complex& value);

// Whether a call with `argc` arguments can bind: no more arguments than
// parameters, and every missing one has a default or is of type "variables".
bool acceptsArgumentCount(const std::vector<ScriptParameter>& params, size_t argc);

// Binds the children of `call` to the parameters in `local`. On failure
// records the message (without a line) under `source` and returns false.
// `onBind` (may be null) is told of every variable bound, for the trace.
bool bindArguments(const std::vector<ScriptParameter>& params, const Expr* call,
                   VariableTable& local, WStringView source,
                   void (*onBind)(WStringView name, const Expr* value) = nullptr);

}  // namespace vantrel
