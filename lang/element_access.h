// Element access and element assignment on list variables: L(2), M(1, 3),
// L([1, 3]), M(all, 2), L(last) read; L(2) = 7 and M(1, all) = [0, 0] write.
//
// Indices count from 1; a real index is truncated; "all" selects a whole
// dimension and "last" the last element; a list of indices selects several.
// An index outside the value fails with the name followed by " is out of
// bounds". An index that is not a number (L(k) with k unset) is no access at
// all: the caller keeps the call unevaluated.
#pragma once

#include "core/expr.h"

namespace vantrel {

class VariableTable;

enum class AccessResult { NotApplicable, Done, Failed };

// Reads from the list variable `name` with the children of `call` as
// indices. Done sets `result` (a new pool tree); Failed has recorded the
// message at `line` under `source`.
AccessResult readElements(const VariableTable& variables, WStringView name, const Expr* call,
                          Expr*& result, int line, WStringView source);

// name(indices) = value. NotApplicable when `name` holds no list (the caller
// then defines a function); Done stores the changed list.
AccessResult assignElements(VariableTable& variables, WStringView name, const Expr* call,
                            const Expr* value, int line, WStringView source);

}  // namespace vantrel
