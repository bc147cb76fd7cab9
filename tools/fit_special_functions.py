#!/usr/bin/env python3
"""Fits the polynomial tables of erf and lnGamma and writes them as C++.

Usage: python3 tools/fit_special_functions.py [--check]
  Writes numeric/erf_coefficients.inc and numeric/ln_gamma_coefficients.inc.
  With --check it only prints the worst error of each row (evaluated in double
  arithmetic with Horner's rule, as the C++ code does) and writes nothing.

Needs python3-mpmath. Each row is a Chebyshev interpolant computed with 60
significant digits, turned into monomial coefficients and rounded to doubles;
the low coefficients are then refitted against the rounded high ones so that
the rounding of the table itself does not cost precision.

Row layout (what the C++ code evaluates):
  erf, |x| < 2.2:    t = x*x, k = trunc(t), f = t - k;  erf = |x| * P_k(f)
                     P_k(f) = erf(sqrt(k+f)) / sqrt(k+f), 13 coefficients
  erf, 2.2..6.9:     k = trunc(|x|), f = |x| - k; erf = 1 - Q_{k-2}(f)^16
                     Q(f) = erfc(k+f)^(1/16), 13 coefficients
  lnGamma, x < 0.5:  lnGamma = -ln(x * A(x)), A(x) = 1/Gamma(x+1), 11 coefficients,
                     one row for x < 0.25 and one for 0.25 <= x < 0.5
  lnGamma, 0.5..3.5: t = x - 4.5/(x+0.5), k = trunc(t+4), f = t - (k-3.5);
                     B_k(f) = lnGamma(x(t)), 14 coefficients, k = 0..6
  lnGamma, 3.5..8:   k = trunc(x) - 3, f = x - (k+3.5); C_k(f) = lnGamma(x), 13 coefficients
"""
import sys
import mpmath as mp

mp.mp.dps = 60


def to_monomial(cheb, a, b):
    """Chebyshev coefficients on [a, b] to monomial coefficients in the variable
    itself (lowest degree first)."""
    n = len(cheb)
    # T_k in the scaled variable u = (2v - (a+b)) / (b-a), expanded in v.
    scale = mp.mpf(2) / (b - a)
    shift = -(a + b) / (b - a)
    u = [shift, scale]  # u as a polynomial in v
    tprev = [mp.mpf(1)]
    tcur = u[:]
    result = [mp.mpf(0)] * n
    result[0] += cheb[0]
    if n > 1:
        for i, c in enumerate(tcur):
            result[i] += cheb[1] * c
    for k in range(2, n):
        # T_k = 2 u T_{k-1} - T_{k-2}
        prod = [mp.mpf(0)] * (len(tcur) + 1)
        for i, c in enumerate(tcur):
            prod[i] += 2 * u[0] * c
            prod[i + 1] += 2 * u[1] * c
        for i, c in enumerate(tprev):
            prod[i] -= c
        tprev, tcur = tcur, prod
        for i, c in enumerate(tcur):
            result[i] += cheb[k] * c
    return result


def chebyshev_fit(func, a, b, count):
    """Chebyshev interpolation of func on [a, b] with `count` coefficients."""
    a, b = mp.mpf(a), mp.mpf(b)
    nodes = [mp.cos(mp.pi * (j + mp.mpf(1) / 2) / count) for j in range(count)]
    values = [func((b - a) / 2 * x + (a + b) / 2) for x in nodes]
    cheb = []
    for k in range(count):
        s = mp.fsum(values[j] * mp.cos(mp.pi * k * (j + mp.mpf(1) / 2) / count)
                    for j in range(count))
        cheb.append(s * 2 / count)
    cheb[0] /= 2
    return to_monomial(cheb, a, b)


def round_row(func, a, b, count):
    """Fits, rounds the high coefficients, refits the rest, rounds again."""
    coeffs = chebyshev_fit(func, a, b, count)
    fixed = [float(c) for c in coeffs]
    # Refit the four lowest coefficients against the rounded upper ones.
    low = 4
    def residual(v):
        upper = mp.mpf(0)
        for c in reversed(fixed[low:]):
            upper = upper * v + mp.mpf(c)
        return func(v) - upper * v ** low
    refit = chebyshev_fit(residual, a, b, low)
    for i in range(low):
        fixed[i] = float(refit[i])
    return fixed


def horner(coeffs, v):
    r = 0.0
    for c in reversed(coeffs):
        r = r * v + c
    return r


def worst_error(coeffs, func, a, b, samples=400):
    worst = 0.0
    for i in range(samples + 1):
        v = float(mp.mpf(a) + (mp.mpf(b) - a) * i / samples)
        exact = func(mp.mpf(v))
        got = horner(coeffs, v)
        if exact != 0:
            worst = max(worst, float(abs((got - exact) / exact)))
    return worst


def erf_rows():
    small, large = [], []
    for k in range(5):
        f = lambda v, k=k: mp.erf(mp.sqrt(k + v)) / mp.sqrt(k + v) if k + v > 0 else 2 / mp.sqrt(mp.pi)
        small.append((f, 0, 1, round_row(f, 0, 1, 13)))
    for k in range(2, 7):
        f = lambda v, k=k: mp.erfc(k + v) ** (mp.mpf(1) / 16)
        large.append((f, 0, 1, round_row(f, 0, 1, 13)))
    return small, large


def x_of_t(t):
    # Inverse of t = x - 4.5/(x + 0.5) for x > -0.5.
    return ((t - mp.mpf('0.5')) + mp.sqrt((t - mp.mpf('0.5')) ** 2 + 4 * (mp.mpf('4.5') + t / 2))) / 2


def ln_gamma_rows():
    recip = lambda v: mp.rgamma(v + 1)
    low = [(recip, 0, 0.25, round_row(recip, 0, 0.25, 11)),
           (recip, 0.25, 0.5, round_row(recip, 0.25, 0.5, 11))]
    middle = []
    for k in range(7):
        f = lambda v, k=k: mp.loggamma(x_of_t(k - mp.mpf('3.5') + v))
        middle.append((f, -0.5, 0.5, round_row(f, -0.5, 0.5, 14)))
    upper = []
    for k in range(5):
        f = lambda v, k=k: mp.loggamma(k + mp.mpf('3.5') + v)
        upper.append((f, -0.5, 0.5, round_row(f, -0.5, 0.5, 13)))
    return low, middle, upper


def emit_table(name, rows, width):
    lines = [f"inline constexpr double {name}[{len(rows)}][{width}] = {{"]
    for _, _, _, coeffs in rows:
        body = ", ".join(repr(c) for c in coeffs)
        lines.append(f"    {{{body}}},")
    lines.append("};")
    return "\n".join(lines)


HEADER = """// Generated by tools/fit_special_functions.py (python3-mpmath); do not edit.
// Regenerate with: python3 tools/fit_special_functions.py
// Coefficients are lowest degree first and evaluated with Horner's rule.
"""


def main():
    check = "--check" in sys.argv
    erf_small, erf_large = erf_rows()
    lg_low, lg_middle, lg_upper = ln_gamma_rows()
    for label, rows in (("erf small", erf_small), ("erf large", erf_large),
                        ("lnGamma low", lg_low), ("lnGamma middle", lg_middle),
                        ("lnGamma upper", lg_upper)):
        for i, (f, a, b, coeffs) in enumerate(rows):
            print(f"{label} row {i}: worst relative error {worst_error(coeffs, f, a, b):.3g}")
    if check:
        return
    with open("numeric/erf_coefficients.inc", "w") as out:
        out.write(HEADER)
        out.write("// Row k: erf(sqrt(k+f))/sqrt(k+f) on f in [0, 1].\n")
        out.write(emit_table("kErfSmall", erf_small, 13) + "\n")
        out.write("// Row k: erfc(k+2+f)^(1/16) on f in [0, 1].\n")
        out.write(emit_table("kErfLarge", erf_large, 13) + "\n")
    with open("numeric/ln_gamma_coefficients.inc", "w") as out:
        out.write(HEADER)
        out.write("// 1/Gamma(x+1) on [0, 0.25] and [0.25, 0.5], in x.\n")
        out.write(emit_table("kLnGammaLow", lg_low, 11) + "\n")
        out.write("// Row k: lnGamma(x) with x - 4.5/(x+0.5) = k - 3.5 + f, f in [-0.5, 0.5].\n")
        out.write(emit_table("kLnGammaMiddle", lg_middle, 14) + "\n")
        out.write("// Row k: lnGamma(k + 3.5 + f), f in [-0.5, 0.5].\n")
        out.write(emit_table("kLnGammaUpper", lg_upper, 13) + "\n")


if __name__ == "__main__":
    main()
