// Factoring integer polynomials in one variable: content, rational roots,
// then Kronecker's search for factors of higher degree.
#include "algebra/poly_factor.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace vantrel::polyfactor {

namespace {

// Divisor lists are built by trial division: values beyond this are not
// searched (the search then reports fewer factors, never a wrong one).
constexpr int64_t kDivisorBound = 1000000000000LL;
// Budget of candidate tests (each costs about one division of f).
constexpr int64_t kSearchBudget = 400000;

// 64-bit arithmetic that records an overflow instead of wrapping.
struct Checked {
  bool overflow = false;
  int64_t add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) overflow = true;
    return r;
  }
  int64_t sub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) overflow = true;
    return r;
  }
  int64_t mul(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) overflow = true;
    return r;
  }
};

void trim(IntPoly& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

int degree(const IntPoly& p) { return static_cast<int>(p.size()) - 1; }

int64_t contentOf(const IntPoly& p) {
  int64_t g = 0;
  for (int64_t c : p) g = std::gcd(g, c);
  return g;
}

// f / g when g divides f exactly over the integers (false otherwise).
bool divideExact(const IntPoly& f, const IntPoly& g, IntPoly& quotient) {
  if (g.empty() || f.size() < g.size()) return false;
  IntPoly r = f;
  const int64_t lead = g.back();
  quotient.assign(f.size() - g.size() + 1, 0);
  Checked k;
  for (int i = degree(f) - degree(g); i >= 0; --i) {
    const int64_t top = r[i + g.size() - 1];
    if (top % lead != 0) return false;
    const int64_t q = top / lead;
    quotient[i] = q;
    if (q == 0) continue;
    for (size_t j = 0; j < g.size(); ++j) r[i + j] = k.sub(r[i + j], k.mul(q, g[j]));
    if (k.overflow) return false;
  }
  for (int64_t c : r) {
    if (c != 0) return false;
  }
  return true;
}

bool evaluate(const IntPoly& f, int64_t x, int64_t& value) {
  Checked k;
  int64_t v = 0;
  for (size_t i = f.size(); i-- > 0;) v = k.add(k.mul(v, x), f[i]);
  value = v;
  return !k.overflow;
}

// The positive divisors of n (n != 0), or false when |n| is beyond the bound.
bool divisors(int64_t n, std::vector<int64_t>& out) {
  out.clear();
  n = n < 0 ? -n : n;
  if (n == 0 || n > kDivisorBound) return false;
  std::vector<int64_t> high;
  for (int64_t i = 1; i * i <= n; ++i) {
    if (n % i != 0) continue;
    out.push_back(i);
    if (i != n / i) high.push_back(n / i);
  }
  out.insert(out.end(), high.rbegin(), high.rend());
  return true;
}

// Splits off the rational roots p/q of f as factors (q·x − p), each with its
// multiplicity; f keeps the cofactor.
void splitRationalRoots(IntPoly& f, std::vector<IntFactor>& factors, int64_t& budget) {
  std::vector<int64_t> ps, qs;
  bool progress = true;
  while (progress && degree(f) >= 1) {
    progress = false;
    if (!divisors(f.front(), ps) || !divisors(f.back(), qs)) return;
    int64_t atOne = 0, atMinusOne = 0;
    const bool haveOne = evaluate(f, 1, atOne) && evaluate(f, -1, atMinusOne);
    for (int64_t q : qs) {
      for (int64_t p0 : ps) {
        for (int64_t p : {p0, -p0}) {
          if (std::gcd(p, q) != 1) continue;
          // f(1) is a multiple of q − p and f(−1) of q + p when p/q is a root.
          if (haveOne && ((q != p && atOne % (q - p) != 0) || (q != -p && atMinusOne % (q + p) != 0))) continue;
          if (--budget < 0) return;
          const IntPoly linear{-p, q};
          IntPoly rest;
          if (!divideExact(f, linear, rest)) continue;
          IntFactor factor{linear, 0};
          while (divideExact(f, linear, rest)) {
            f = rest;
            ++factor.multiplicity;
          }
          factors.push_back(factor);
          progress = true;
          break;
        }
        if (progress) break;
      }
      if (progress) break;
    }
  }
}

// The polynomial with Newton coefficients c at the points x:
// g = c[n−1]; then g = g·(t − x[i]) + c[i] for i = n−2 .. 0.
bool newtonToMonomial(const std::vector<int64_t>& x, const std::vector<int64_t>& c, IntPoly& g) {
  Checked k;
  const size_t n = x.size();
  g.assign(1, c[n - 1]);
  for (size_t i = n - 1; i-- > 0;) {
    IntPoly next(g.size() + 1, 0);
    for (size_t j = 0; j < g.size(); ++j) {
      next[j + 1] = k.add(next[j + 1], g[j]);
      next[j] = k.sub(next[j], k.mul(g[j], x[i]));
    }
    next[0] = k.add(next[0], c[i]);
    g = next;
  }
  trim(g);
  return !k.overflow;
}

// A factor of f of degree d (f without rational roots, so non-zero at every
// integer): Kronecker's method on d + 1 points chosen for few divisors.
bool findFactorOfDegree(const IntPoly& f, int d, IntPoly& factor, int64_t& budget) {
  struct Point {
    int64_t x;
    int64_t value;
    std::vector<int64_t> divisors;
  };
  std::vector<Point> points;
  for (int64_t step = 0; step <= 3 * d + 8; ++step) {
    for (int64_t sign = 0; sign < (step == 0 ? 1 : 2); ++sign) {
      const int64_t x = sign == 0 ? step : -step;
      int64_t value = 0;
      if (!evaluate(f, x, value) || value == 0 || value > kDivisorBound || value < -kDivisorBound) continue;
      points.push_back({x, value < 0 ? -value : value, {}});
    }
  }
  if (points.size() < static_cast<size_t>(d + 1)) return false;
  // Small values have few divisors and cost little to list: of the smallest
  // 2(d + 1) values, the d + 1 with the fewest divisors are used.
  std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.value < b.value; });
  points.resize(std::min(points.size(), static_cast<size_t>(2 * (d + 1))));
  for (Point& p : points) divisors(p.value, p.divisors);
  std::stable_sort(points.begin(), points.end(),
                   [](const Point& a, const Point& b) { return a.divisors.size() < b.divisors.size(); });
  points.resize(d + 1);
  // A factor and its negative are both factors: the first value stays positive.
  std::vector<int64_t> xs;
  std::vector<std::vector<int64_t>> choices;
  for (size_t i = 0; i < points.size(); ++i) {
    xs.push_back(points[i].x);
    std::vector<int64_t> c;
    for (int64_t v : points[i].divisors) {
      c.push_back(v);
      if (i > 0) c.push_back(-v);
    }
    choices.push_back(std::move(c));
  }
  // Depth-first over the values g(x_0), g(x_1), ...: the divided differences
  // of an integer polynomial at integer points are integers, so a choice
  // whose new differences are not prunes all its continuations; the last
  // difference is g's leading coefficient, which divides f's.
  const size_t n = xs.size();
  const int64_t lead = f.back();
  std::vector<std::vector<int64_t>> dd(n, std::vector<int64_t>(n, 0));  // dd[i][j] = g[x_(i−j) .. x_i]
  std::vector<int64_t> newton(n);
  IntPoly quotient;
  auto choose = [&](auto&& self, size_t i) -> bool {
    for (int64_t v : choices[i]) {
      if (--budget < 0) return false;
      dd[i][0] = v;
      bool integral = true;
      for (size_t j = 1; j <= i && integral; ++j) {
        Checked k;
        const int64_t num = k.sub(dd[i][j - 1], dd[i - 1][j - 1]);
        const int64_t den = xs[i] - xs[i - j];
        integral = !k.overflow && num % den == 0;
        if (integral) dd[i][j] = num / den;
      }
      if (!integral) continue;
      if (i + 1 < n) {
        if (self(self, i + 1)) return true;
        if (budget < 0) return false;
        continue;
      }
      if (dd[i][i] == 0 || lead % dd[i][i] != 0) continue;
      for (size_t m = 0; m < n; ++m) newton[m] = dd[m][m];
      IntPoly g;
      if (newtonToMonomial(xs, newton, g) && degree(g) == d && g.front() != 0 && f.front() % g.front() == 0 &&
          divideExact(f, g, quotient)) {
        if (g.back() < 0) {
          for (int64_t& c : g) c = -c;
        }
        factor = g;
        return true;
      }
    }
    return false;
  };
  return choose(choose, 0);
}

}  // namespace

bool factorIntegerPolynomial(const IntPoly& input, int64_t& content, std::vector<IntFactor>& factors) {
  factors.clear();
  IntPoly f = input;
  trim(f);
  if (degree(f) < 1) return false;
  content = contentOf(f);
  if (f.back() < 0) content = -content;
  for (int64_t& c : f) c /= content;
  // Powers of x.
  size_t zeros = 0;
  while (f[zeros] == 0) ++zeros;
  if (zeros > 0) {
    factors.push_back({IntPoly{0, 1}, static_cast<int>(zeros)});
    f.erase(f.begin(), f.begin() + static_cast<long>(zeros));
  }
  int64_t budget = kSearchBudget;
  splitRationalRoots(f, factors, budget);
  IntPoly quotient;
  for (int d = 2; 2 * d <= degree(f) && budget > 0; ++d) {
    IntPoly g;
    while (2 * d <= degree(f) && findFactorOfDegree(f, d, g, budget)) {
      IntFactor factor{g, 0};
      while (divideExact(f, g, quotient)) {
        f = quotient;
        ++factor.multiplicity;
      }
      factors.push_back(factor);
    }
  }
  if (degree(f) >= 1) factors.push_back({f, 1});
  return true;
}

}  // namespace vantrel::polyfactor
