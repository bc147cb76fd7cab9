// LaTeX of expression trees, for pasting results into documents.
//
// The layout follows the display form: what the display stacks as a fraction
// becomes \frac, roots become \sqrt, exponents are raised, a matrix is a
// bmatrix and a list stays in square brackets. Numbers are written as the
// display writes them (fractions in exact mode, the display precision
// otherwise, a·10^{n} for exponent forms); the signs π, ℯ, ⅈ, γ, ∞, θ and φ
// become their TeX commands. The text is plain ASCII and holds one formula
// in math mode, without delimiters.
#pragma once

#include "core/expr.h"
#include "output/expr_printer.h"

#include <string>

namespace vantrel {

std::string toLatex(const Expr* e, const PrintSettings& settings);

}  // namespace vantrel
