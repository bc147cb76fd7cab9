#!/usr/bin/env python3
"""Writes the oracle table that the plot evaluator tests compare against.

Usage: python3 tools/gen_plot_oracle.py
  Writes tests/data/graphing/plot_evaluator.txt. Needs python3-mpmath.

Each row is a plotted expression in the language's text form, the angle mode
(0 radians, 1 degrees, 2 gradians), the values of x, y and T, and the expected
sample: a value computed by mpmath with 50 significant digits, or "fail4"
(unsupported operation or unbound variable) or "fail18" (no finite real
value). Line format, tab-separated:
  mode x y T expected text
"""
import os
import mpmath as mp

mp.mp.dps = 50
RAD, DEG, GRAD = 0, 1, 2


def ang(mode, v):
    """An angle in the mode's unit, in radians."""
    return v * {RAD: 1, DEG: mp.pi / 180, GRAD: mp.pi / 200}[mode]


def unang(mode, v):
    return v / {RAD: 1, DEG: mp.pi / 180, GRAD: mp.pi / 200}[mode]


def npdf(x, m, s):
    return mp.exp(-((x - m) / s) ** 2 / 2) / (s * mp.sqrt(2 * mp.pi))


def ncdf(a, b, m, s):
    return mp.ncdf(b, m, s) - mp.ncdf(a, m, s)


def fact(v):
    return mp.gamma(v + 1)


# (text, mode, [(x, y, T)], f(mode, x, y, T) or a failure code)
CASES = [
    ("sin(x)*x^2+3", RAD, [(0.5, 0, 0), (-2.25, 0, 0), (10, 0, 0), (1e-3, 0, 0)],
     lambda m, x, y, t: mp.sin(x) * x ** 2 + 3),
    ("sin(30)", DEG, [(0, 0, 0)], lambda m, x, y, t: mp.mpf("0.5")),
    ("sin(30)", RAD, [(0, 0, 0)], lambda m, x, y, t: mp.sin(30)),
    ("cos(x)+tan(x)", GRAD, [(50, 0, 0), (-120, 0, 0)],
     lambda m, x, y, t: mp.cos(ang(m, x)) + mp.tan(ang(m, x))),
    ("atan(x)+asin(x/2)", DEG, [(1, 0, 0), (-0.4, 0, 0)],
     lambda m, x, y, t: unang(m, mp.atan(x)) + unang(m, mp.asin(x / 2))),
    ("sec(x)-csc(x)*cot(x)", RAD, [(0.7, 0, 0)],
     lambda m, x, y, t: mp.sec(x) - mp.csc(x) * mp.cot(x)),
    ("acot(x)", RAD, [(2, 0, 0), (0.25, 0, 0)], lambda m, x, y, t: mp.acot(x)),
    ("cosh(x)-sinh(x)+tanh(x)", RAD, [(1.5, 0, 0)],
     lambda m, x, y, t: mp.cosh(x) - mp.sinh(x) + mp.tanh(x)),
    ("asinh(x)+acosh(x+2)+atanh(x/3)", RAD, [(0.5, 0, 0)],
     lambda m, x, y, t: mp.asinh(x) + mp.acosh(x + 2) + mp.atanh(x / 3)),
    ("log(x)+ln(x)+exp(-x)", RAD, [(2.5, 0, 0), (1e5, 0, 0)],
     lambda m, x, y, t: mp.log10(x) + mp.log(x) + mp.exp(-x)),
    ("sqrt(x)+x^0.5+2^x", RAD, [(3, 0, 0)],
     lambda m, x, y, t: 2 * mp.sqrt(x) + 2 ** x),
    ("abs(x)+floor(x)+ceil(x)+sign(x)+arg(x)", RAD, [(-2.5, 0, 0), (3.25, 0, 0), (0, 0, 0)],
     lambda m, x, y, t: abs(x) + mp.floor(x) + mp.ceil(x) + mp.sign(x) + (mp.pi if x < 0 else 0)),
    ("x!", RAD, [(3, 0, 0), (0.5, 0, 0), (0, 0, 0)], lambda m, x, y, t: fact(x)),
    ("-x^2/2+3ᴇ2", RAD, [(4, 0, 0)], lambda m, x, y, t: -x ** 2 / 2 + 300),
    ("π*x+pi+ℯ+γ", RAD, [(1, 0, 0)], lambda m, x, y, t: 2 * mp.pi + mp.e + mp.euler),
    ("30°+x", RAD, [(1, 0, 0)], lambda m, x, y, t: mp.pi / 6 + 1),
    ("atan(x,y)", RAD, [(-1, 1, 0), (1, -2, 0)], lambda m, x, y, t: mp.atan2(y, x)),
    ("atan(x,y)", DEG, [(-1, -1, 0)], lambda m, x, y, t: unang(m, mp.atan2(y, x))),
    ("nCr(x,2)+nPr(x,2)", RAD, [(6, 0, 0)], lambda m, x, y, t: mp.binomial(x, 2) + x * (x - 1)),
    ("NormalPdf(x,1,2)", RAD, [(0.3, 0, 0)], lambda m, x, y, t: npdf(x, 1, 2)),
    ("NormalCdf(-1,x,0,1)", RAD, [(1.5, 0, 0)], lambda m, x, y, t: ncdf(-1, x, 0, 1)),
    ("Choose(x<0,-x,x>=0,x^2)", RAD, [(-2, 0, 0), (3, 0, 0)],
     lambda m, x, y, t: -x if x < 0 else x ** 2),
    ("(x==1)+(x!=1)*2+(x<=y)*4+(x>y)*8", RAD, [(1, 0, 0), (2, 3, 0), (5, 3, 0)],
     lambda m, x, y, t: (x == 1) + (x != 1) * 2 + (x <= y) * 4 + (x > y) * 8),
    ("x*y+T", RAD, [(2, 3, 0.5)], lambda m, x, y, t: x * y + t),
    ("(x+ⅈ)*(x-ⅈ)", RAD, [(2, 0, 0)], lambda m, x, y, t: x * x + 1),
    ("abs(x+ⅈ*y)", RAD, [(3, 4, 0)], lambda m, x, y, t: mp.mpf(5)),
    # failures
    ("1/x", RAD, [(0, 0, 0)], "fail18"),
    ("ln(x)", RAD, [(0, 0, 0), (-1, 0, 0)], "fail18"),
    ("sqrt(x)", RAD, [(-4, 0, 0)], "fail18"),
    ("x!", RAD, [(-2, 0, 0)], "fail18"),
    ("ⅈ*x", RAD, [(2, 0, 0)], "fail18"),
    ("a*x", RAD, [(2, 0, 0)], "fail4"),
    ("Choose(x<0,1)", RAD, [(1, 0, 0)], "fail4"),
    ("Choose(x<0,1,2)", RAD, [(-1, 0, 0)], "fail4"),
]


def fmt(v):
    return repr(float(v))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "tests", "data", "graphing", "plot_evaluator.txt")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("# Written by tools/gen_plot_oracle.py (mpmath, 50 digits); do not edit.\n")
        f.write("# mode\tx\ty\tT\texpected\ttext\n")
        for text, mode, points, expect in CASES:
            for x, y, t in points:
                if isinstance(expect, str):
                    value = expect
                else:
                    value = fmt(expect(mode, mp.mpf(x), mp.mpf(y), mp.mpf(t)))
                f.write(f"{mode}\t{x!r}\t{y!r}\t{t!r}\t{value}\t{text}\n")


if __name__ == "__main__":
    main()
