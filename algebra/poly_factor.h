// Factoring polynomials over the rationals.
//
// Key concepts:
// - The core works on dense integer polynomials (coefficients lowest degree
//   first, 64-bit, every operation checked for overflow): the content, the
//   rational roots with their multiplicities, then factors of degree 2, 3, ...
//   by Kronecker's interpolation search, each candidate confirmed by exact
//   division. Factors are found in increasing degree, so each one is
//   irreducible. Work is bounded by a budget; a search cut short leaves a
//   correct but coarser factorisation (every reported factor divides exactly).
// - The tree-level entry points read canonical trees into that form and build
//   the canonical product back. In several variables they handle what has a
//   clean closed form: homogeneous polynomials in two variables (through the
//   one-variable core: x^3 - y^3, x^4 - y^4) and polynomials quadratic in one
//   variable whose discriminant is a perfect square (x^2 - 2xy + y^2 - 9),
//   and polynomials linear in one variable whose two coefficients share
//   one's primitive part (x·y + x + y + 1 = (x + 1)(y + 1)).
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>
#include <vector>

namespace vantrel {

namespace polyfactor {

// c[0] + c[1]·x + ... ; the last entry is non-zero (the zero polynomial is empty).
using IntPoly = std::vector<int64_t>;

struct IntFactor {
  IntPoly p;  // primitive, positive leading coefficient
  int multiplicity = 1;
};

// f = content · Π factor^multiplicity, with the factors irreducible over the
// rationals unless the search budget ran out. False when f is zero or a
// number, or an intermediate value would overflow.
bool factorIntegerPolynomial(const IntPoly& f, int64_t& content, std::vector<IntFactor>& factors);

}  // namespace polyfactor

// f factored over the rationals as a polynomial in x alone (its coefficients
// rational numbers): a canonical product, or f expanded when it does not
// split. Null when f is not such a polynomial.
Expr* factorOverRationals(const Expr* f, WStringView x);

// A polynomial in two or more variables with rational coefficients factored
// where a closed form applies (see above); null otherwise.
Expr* factorSeveralVariables(const Expr* f);

}  // namespace vantrel
