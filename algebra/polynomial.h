// Polynomial algebra on canonical trees: expansion, the readers of degree and
// coefficients, long division, greatest common divisor, factoring, and the
// split of a quotient into numerator and denominator with the rational
// functions built on it (together, apart).
//
// Key concepts:
// - Everything works in one variable at a time, named by the caller; the
//   readers expect an expanded tree (expand first).
// - Results are new canonical trees; inputs are never changed. Null means
//   "no result" (the caller keeps what it had); when the pool ran out the
//   pool's out-of-memory flag is set as well.
// - expand multiplies out in a compact form (coefficient and integer exponents
//   of the non-numeric factors, off the pool) and builds the tree once, so
//   large powers of sums cost little pool; a result beyond what the pool can
//   hold ends as out of memory at once.
#pragma once

#include "core/complex.h"
#include "core/expr.h"
#include "core/wstring.h"

#include <vector>

namespace vantrel {

// Products over sums multiplied out, integer powers of sums expanded (a
// negative power of a sum becomes the expanded positive power to the −1);
// children of lists, calls and equation sides expanded. Canonicalized.
Expr* expand(const Expr* e);

// Numbers and symbols, sums and products of polynomials, powers with a number
// base or a positive integer exponent over a polynomial base.
bool isPolynomial(const Expr* e);

// The degree of f in x: x gives 1, a sum or product the largest degree of its
// children, x^n gives n, everything else 0 (expand first).
Complex degreeIn(const Expr* f, WStringView x);
// The exponent of the lowest power of x among the terms of f (0 for a
// non-zero constant term or a term without x).
Complex lowDegreeIn(const Expr* f, WStringView x);
// The sum of the terms of the expanded f whose power of x is exactly n, each
// without that power; canonicalized.
Expr* coefficientOf(const Expr* f, WStringView x, Complex n);
// The coefficients c[0..degree] (index = power of x) of the expanded f when
// every term is c·x^k with k a non-negative integer and c free of x; false
// otherwise or when the degree exceeds maxDegree.
bool coefficientList(const Expr* f, WStringView x, std::vector<Expr*>& c, int maxDegree);
// c[0] + c[1]·x + ... as a canonical tree.
Expr* polynomialFrom(const std::vector<Expr*>& c, WStringView x);

// Long division of p by q in x: p = quotient·q + remainder with the degree of
// the remainder below that of q. False when a degree is not a non-negative
// integer or q has degree 0 without being a number.
bool polyDivide(const Expr* p, const Expr* q, WStringView x, Expr*& quotient, Expr*& remainder);

// The greatest common divisor of two polynomials in x with numeric
// coefficients (Euclid's algorithm), with a positive leading coefficient and
// the numeric content removed; null when either is not such a polynomial.
Expr* polyGcd(const Expr* p, const Expr* q, WStringView x);
// p·q / gcd(p, q), expanded; null as for polyGcd.
Expr* polyLcm(const Expr* p, const Expr* q, WStringView x);

// Factoring: the common factor of the terms, integer quadratics by the divisor
// search, other quadratics by their exact real roots, rational roots of
// integer polynomials of higher degree; products factor by factor. Null
// when nothing applies to a polynomial (Factor then keeps it).
Expr* factor(const Expr* f);
// factor restricted to polynomials whose only variable is x.
Expr* factorIn(const Expr* f, WStringView x);

// Splits f into numerator and denominator (negative powers and, with
// withFunctions, tan, cot, csc, sec, csch, sech, coth into their sine/cosine
// parts; number coefficients into their fraction). Returns whether f had a
// denominator; otherwise numerator f and denominator 1.
bool splitFraction(const Expr* f, bool withFunctions, Expr*& numerator, Expr*& denominator);
// A sum over one common denominator; a product is factored.
Expr* together(const Expr* f, bool withFunctions);
// Partial fractions of a rational function of x; f itself when it does not
// decompose.
Expr* apart(const Expr* f, WStringView x);

// The dispatcher's handler of the polynomial functions (Expand, Factor,
// PolyDivide, Quotient, Remainder, gcd, lcm, Apart, Together, Coefficient,
// Degree, Numerator, Denominator, IsPoly, Sum and Product over a range).
Expr* polynomialFamily(Expr* call);

// Internal helpers shared by the polynomial files.
namespace poly {
// The fraction p/q equal to x within a relative 1e-12 with q <= maxDenominator.
bool toFraction(double x, double& p, double& q, double maxDenominator = 1e6);
// The numeric gcd of two real integers (positive), 1 for anything else.
double integerGcd(double a, double b);
// Solves the square system held in the n x (n + 1) augmented matrix `a` by
// elimination with partial pivoting; false when it is singular (a pivot
// below 1e-14 of the largest entry).
bool solveAugmented(std::vector<std::vector<Complex>>& a, std::vector<Complex>& x);
// Whether the tree holds a Call anywhere.
bool containsCall(const Expr* e);
}  // namespace poly

}  // namespace vantrel
