// Substitution of symbols by trees, used to apply user functions: every
// Symbol named params[k] becomes values[k], all at once, so f(x, y) applied
// to (y, x) swaps the two instead of substituting one into the other.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <vector>

namespace vantrel {

// A new tree (unchanged subtrees are shared with `e`); null, with the pool's
// out-of-memory flag set, for a tree nested too deeply.
Expr* substituteSymbols(Expr* e, const std::vector<WString>& params,
                        const std::vector<Expr*>& values);

}  // namespace vantrel
