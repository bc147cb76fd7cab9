// Shared pieces of the simplification rules (rules_*.cpp), internal to the
// algebra engine: the per-family rule entry points that simplifyCall runs in
// order, and small node helpers they all use.
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <cstdint>
#include <span>

namespace vantrel::rules {

// --- Rule families (each true when it rewrote the call in place) -----------

// Exact values of cos … cot at rational multiples of π (degrees in degree mode).
bool applyTrigSpecialValue(Expr* call);
// Exact values of asin, acos, atan at 0, ±1/2 and ±1.
bool applyInverseTrigValue(Expr* call);
// Values of one-argument functions at the infinities and at Indeterminate.
bool applyInfinityValue(Expr* call);
// ln and log identities (ln(e^a) = a, ln(−x) = ln(x) + πi, ...).
bool applyLogarithmRules(Expr* call);
// exp identities (exp(0) = 1, exp(1) = e, exp(ln a) = a, e^(iπ) = −1, ...).
bool applyExponentialRules(Expr* call);

// --- Numeric evaluation (rules_numeric.cpp) ----------------------------------

// The numeric library's value of a one-argument call; `angleMode` is the
// notebook's angle mode as its number (1 degrees, else radians).
bool numericValue(uint8_t id, Complex z, int angleMode, Complex& result);
bool numericValue2(uint8_t id, Complex a, Complex b, Complex& result);
// A distribution (ids 120–134) at real arguments; false for another id or count.
bool distributionValue(uint8_t id, std::span<const double> args, double& result);

// --- Helpers -------------------------------------------------------------------

// Copies `result` over `call` (children shared) and returns true.
bool replaceWith(Expr* call, const Expr* result);
// The number z, naming IEEE infinities and NaN by their tags.
Expr* numberOf(Complex z);
// c·π as a node: 0, π, or the one-factor Product c·π.
Expr* piTimes(Complex c);
// Whether the global angle mode is degrees.
bool degreeMode();
// Whether results stay exact (EvalMode 0).
bool exactMode();

}  // namespace vantrel::rules
