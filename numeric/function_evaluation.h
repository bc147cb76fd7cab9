// Numeric evaluation of built-in functions by function id: the one- and
// two-argument evaluators of the simplifier and the one-argument evaluator of
// compiled numeric programs (plots, fractals).
//
// An evaluator returns nothing for an id it does not handle, and the caller
// keeps the symbolic call (or stops the program run); it never returns a wrong
// number. Values outside a function's domain follow IEEE arithmetic
// (ln 0 = −∞, 1/0 = ∞); the simplifier names them.
//
// Angles: the simplifier's evaluator honours degrees only (the notebook's
// angle mode 1); the program evaluator honours radians, degrees and gradians.
// Arguments of cos … cot are scaled to radians, results of acos … acot from
// radians. The angle-use counter records that an entry used a circular
// function, so its output can show "Deg" or "Rad".
#pragma once

#include "core/complex.h"
#include "core/eval_mode.h"

#include <cstdint>
#include <optional>

namespace vantrel {

// One argument (ids 0–28, 31, 33, 41–43, 46, 47, 49, 50, 52). Increments the
// angle-use counter for ids 0–11.
std::optional<Complex> evaluateFunction(uint8_t id, Complex z, AngleMode notebookMode);

// Two arguments (atan 5, log 24, nPr 44, nCr 45, mod 51, round 52, gcd 165,
// lcm 171, Random 233).
std::optional<Complex> evaluateFunction2(uint8_t id, Complex a, Complex b);

// One argument inside a numeric program (ids 0–28, 31, 32, 33, 41, 42, 43,
// 49, 50).
std::optional<Complex> evaluateProgramFunction(uint8_t id, Complex z, AngleMode mode);

// The factor that turns an angle in radians into `mode`'s unit (1 for
// radians), as applied to the results of acos … acot.
double radiansToAngle(AngleMode mode);

// The angle-use counter.
int angleUseCount();
void resetAngleUseCount();
// Counts a use of the angle unit made without this evaluator (the exact value
// of sin(30) in degrees).
void noteAngleUse();

// The source of the pseudo-random integers 0…32767 used by Random; the
// default is a generator of our own. Passing nullptr restores it.
void setRandomSource(int (*source)());

}  // namespace vantrel
