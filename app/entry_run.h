// Running an entry's compiled code (the notebook's evaluator, and "ans"
// evaluating an earlier entry again): an exhausted pool is always "Out of
// memory", and a script that stopped itself is no failure.
#pragma once

#include "core/expr.h"
#include "lang/instr.h"

#include <vector>

namespace vantrel {

class VariableTable;

// Runs `code` as a top-level run on `variables`. Returns the entry's value;
// null with the error record holding why, where an exhausted node pool is
// always "Out of memory"; or null with no error when a script stopped itself
// ("return(self)"), which is no failure.
Expr* runEntryCode(std::vector<Instr> code, VariableTable& variables);

}  // namespace vantrel
