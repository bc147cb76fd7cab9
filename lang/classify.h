// The classification pass over a finished Instr array: number texts become
// numbers and constants, special names become infinity, setting words or
// assignment targets, arguments of Clear and Caps become names rather than
// values, and "=" inside an expression turns targets and definition heads back
// into ordinary names and calls.
#pragma once

#include "lang/compiler.h"

#include <utility>
#include <vector>

namespace vantrel {

// One statement (or row) of the array: [first, last).
using InstrRange = std::pair<size_t, size_t>;

// Classifies every range in order. On failure records the message at line 0
// and returns false.
bool classifyInstrs(std::vector<Instr>& code, const std::vector<InstrRange>& statements,
                    const CompileOptions& options);

// Index of the first instruction of the `count` values that end just before
// `end`, walking back over their instructions; `begin` when they do not fit.
// One of the words that cannot name a variable or function (any letter case).
bool isReservedWord(WStringView name);

size_t operandStart(const std::vector<Instr>& code, size_t begin, size_t end, int count);

}  // namespace vantrel
