// Running an entry's compiled code (the notebook's evaluator, and "ans"
// evaluating an earlier entry again): an exhausted pool is always "Out of
// memory", and a script that stopped itself is no failure. The decimal form
// and the angle marker of the result follow the modes the entry ran in.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"
#include "lang/instr.h"

#include <vector>

namespace vantrel {

class VariableTable;

// Runs `code` as a top-level run on `variables`. Returns the entry's value;
// null with the error record holding why, where an exhausted node pool is
// always "Out of memory"; or null with no error when a script stopped itself
// ("return(self)"), which is no failure.
Expr* runEntryCode(std::vector<Instr> code, VariableTable& variables);

// The numeric value of a copy of `result`, computed in the angle and
// evaluation modes the latest entry run ended in (its "degrees", "numerical"
// ... and the options), not in the modes restored after it: the decimal form
// of degrees;sin(31) is sin(31°). Null when the approximation fails.
Expr* approximateInEntryModes(const Expr* result);

// The angle marker of a result: "Deg" or "Rad" (the unit the latest entry
// run ended in) when the evaluation used a circular function (the angle-use
// counter, reset when the run starts) or `shown` still holds one, such as an
// exact sin(31); empty otherwise.
WString angleMarker(const Expr* shown);

}  // namespace vantrel
