// The rewritings that Simplify's trigonometric step combines
// (trig_simplify.cpp). Each takes a canonical tree, never changes it, and
// returns a new canonical tree equal in value, or null when the pool ran out.
//
// "Circular" means sin and cos (and the other four through them), "hyperbolic"
// sinh and cosh; every rewriting treats both families alike.
#pragma once

#include "core/expr.h"

namespace vantrel::trig {

// Whether the tree holds a call of a circular or hyperbolic function.
bool containsTrig(const Expr* e);

// f as numerator / denominator: tan, cot, sec, csc (and tanh, coth, sech,
// csch) written through sin and cos, negative powers moved down, sums over one
// common denominator; both parts expanded.
bool splitTrigFraction(const Expr* f, Expr*& numerator, Expr*& denominator);

// sin and cos of sums and of small integer multiples of an angle written
// through sin and cos of the parts: sin(a+b) = sin a cos b + cos a sin b,
// cos(2a) = cos²a − sin²a, ...; then expanded.
Expr* expandAngles(const Expr* e);

// sin²u = 1 − cos²u (towardCos) or cos²u = 1 − sin²u (otherwise), for every
// power of at least 2; cosh²u − sinh²u = 1 likewise; then expanded.
Expr* replaceSquares(const Expr* e, bool towardCos);

// Powers and products of sin and cos of one angle to multiple angles:
// sin²u = (1 − cos 2u)/2, cos²u = (1 + cos 2u)/2, sin u cos u = sin(2u)/2
// (and the hyperbolic forms); then expanded.
Expr* reducePowers(const Expr* e);

// Sums of products contracted to one function of a sum or difference of
// angles: c·R·cos a cos b ∓ c·R·sin a sin b = c·R·cos(a ± b),
// c·R·sin a cos b ± c·R·cos a sin b = c·R·sin(a ± b) (a = b gives the
// double angles and sin² + cos² = 1), c·sin u cos u = (c/2)·sin 2u, and the
// hyperbolic forms; everywhere in the tree.
Expr* contract(const Expr* e);

// A sum with the factors common to all its terms taken out (at their lowest
// power), so that they cancel against a denominator; other trees as they are.
Expr* commonFactor(const Expr* e);

// Cancels the greatest common divisor of numerator and denominator when both
// are polynomials with numeric coefficients in one and the same call of sin,
// cos, sinh or cosh ((1 − cos²x)/(1 − cos x) = 1 + cos x); false when they are
// not, or have no common factor.
bool cancelCommonPolynomial(const Expr* num, const Expr* den, Expr*& outNum, Expr*& outDen);

// A denominator a + b·sin u (a, b in cos u) and a numerator in sin u and
// cos u, both multiplied by a − b·sin u so that the denominator is free of
// sin u, then the common factor in cos u cancelled
// (cos 2x/(cos x − sin x) = cos x + sin x); the hyperbolic forms alike. False
// when the shapes do not fit or nothing cancels.
bool cancelByConjugate(const Expr* num, const Expr* den, Expr*& outNum, Expr*& outDen);

// numerator / denominator as one canonical tree, the denominator's factors
// inverted one by one so that common factors cancel.
Expr* quotientOf(Expr* numerator, Expr* denominator);

}  // namespace vantrel::trig
