// The values of the two notations the language writes as operators: the
// scientific exponent a ᴇ b and the polar form r∠t. The stack machine reaches
// them through its hooks (lang/eval_hooks.h), which the Engine fills in.
#pragma once

#include "core/expr.h"

namespace vantrel {

// a ᴇ b = a·10^b: for two finite numbers the number, with 10^b by the complex
// power; otherwise the product 1·a·10^b.
Expr* scientificNotation(Expr* a, Expr* b);

// r∠t = r·cos t + i·r·sin t, as the Sum 0 + 1·r·cos(t) + i·r·sin(t).
Expr* polarForm(Expr* r, Expr* t);

}  // namespace vantrel
