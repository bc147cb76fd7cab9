// Shared pieces of the limit routine (limit.cpp: the rules by node kind;
// limit_forms.cpp: the indeterminate forms and L'Hôpital's rule), internal
// to the algebra engine.
#pragma once

#include "algebra/limit.h"
#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>

namespace vantrel::limits {

// What a sub-expression tends to.
enum class Trend : uint8_t {
  Finite,            // a value (possibly symbolic in other variables), not 0
  Zero,              // the number 0
  PositiveInfinity,  // +∞
  NegativeInfinity,  // −∞
  ComplexInfinity,   // an infinity without a sign
  Bounded,           // no limit, but stays between real bounds (sin, cos at ∞)
  Failed,            // no limit found; `status` says why
};

struct Limit {
  Expr* value = nullptr;  // for Finite, Zero and the infinities
  Trend trend = Trend::Failed;
  LimitStatus status = LimitStatus::NotFound;
};

// One side of the approach: x tends to `point` from below (side −1) or from
// above (side +1); at ±∞ the side is the one the real line offers.
struct Approach {
  WString x;
  const Expr* point = nullptr;  // a finite canonical value, or the number ±∞
  bool atInfinity = false;
  double at = 0;  // the point as a real number for sampling (NaN if unknown)
  int side = 1;
};

// The state of one search (one side of one limitAt): the work done so far
// and the nesting of L'Hôpital's rule.
struct Search {
  int steps = 0;
  int depth = 0;
  bool usedSide = false;  // a decision depended on the side of the approach
};
Search& search();

inline constexpr int kMaxLHopitalDepth = 3;
inline constexpr int kMaxLHopitalRounds = 10;
// Sub-limits one limitAt may take before it gives up (keeps failures fast).
inline constexpr int kMaxSteps = 1500;

// The limit of f on the approach (limit.cpp).
Limit limitOf(const Expr* f, const Approach& a);
// The rules that hold only at ±∞ (limit_infinity.cpp): B^x with B = 1 + c/x,
// the leading term of an algebraic expression, rational functions by degrees.
Limit atInfinityRules(const Expr* f, const Approach& a);
// The exp(L) of a limit L (+∞ for L = +∞, 0 for L = −∞).
Limit exponentialOf(const Limit& l);
// The indeterminate forms of f, whose direct limit was not found
// (limit_forms.cpp): common denominator, conjugate of a square root, the
// dominant part of ∞ − ∞, L'Hôpital's rule on 0/0, ∞/∞ and 0·∞.
Limit indeterminateForm(const Expr* f, const Approach& a);
// The limit of n/d by L'Hôpital's rule (limit_forms.cpp).
Limit lHopital(Expr* n, Expr* d, const Approach& a);

// Results.
Limit found(Expr* value);
Limit failed(LimitStatus status);
Limit infinity(Trend trend);
// The trend of a canonical value free of x; Failed for Indeterminate or a
// Sum or Product held by a non-finite part.
Trend trendOf(const Expr* value);
bool isInfinite(Trend t);

// The sign (+1 or −1) of g close to the point on the approach's side, read
// from samples; 0 when the samples do not agree or cannot be computed.
int sideSign(const Expr* g, const Approach& a);
// The real value of a tree free of variables, or NaN.
double realValue(const Expr* e);
// The product of the limits `parts` (each Finite, Zero, an infinity or
// Bounded): 0·∞ is NotFound, ∞ times a non-real or symbolic part too.
Limit multiplyLimits(const Limit* parts, uint32_t count, Complex coefficient);

// Marks the pool; release() gives back every node allocated since (unless
// the pool was already out of memory when the mark was taken).
class PoolMark {
 public:
  PoolMark();
  void release();

 private:
  uint32_t m_mark;
  bool m_wasOut;
};

}  // namespace vantrel::limits
