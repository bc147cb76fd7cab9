#!/usr/bin/env python3
"""Writes the oracle table that the graph analysis tests compare against.

Usage: python3 tools/gen_analysis_oracle.py
  Writes tests/data/graphing/analysis.txt. Needs python3-mpmath.

Each case is a graph (one or two curves in the language's text form and a
window) and an analysis kind; the expected points are every zero, minimum,
maximum or intersection inside the window, found by mpmath's root finder at
50 digits (extrema as roots of the derivative) from rough starting points
and kept only when they lie strictly inside the window. Line format,
tab-separated:
  kind text1 text2 xMin xMax yMin yMax points
kind is zero, min, max or cross; text2 is "-" for one curve; points is a
list of x,y pairs separated by ";" (empty for none).
"""
import os
import mpmath as mp

mp.mp.dps = 50
pi = mp.pi

# (kind, text1, f1, text2, f2, window, starting points)
CASES = [
    ("zero", "x^2-2", lambda x: x ** 2 - 2, None, None, (-5, 5, -5, 5), [-1.4, 1.4]),
    ("zero", "x^3-x", lambda x: x ** 3 - x, None, None, (-2, 2, -2, 2), [-1.1, 0.1, 1.1]),
    ("zero", "sin(x)", mp.sin, None, None, (-10, 10, -2, 2), [k * 3.14 for k in range(-3, 4)]),
    ("zero", "(x-1)^2", lambda x: (x - 1) ** 2, None, None, (-5, 5, -5, 5), [1.1]),
    ("zero", "exp(x)-3", lambda x: mp.exp(x) - 3, None, None, (-5, 5, -5, 5), [1.1]),
    ("zero", "1/x-0.5", lambda x: 1 / x - mp.mpf("0.5"), None, None, (-10, 10, -5, 5), [2.1]),
    ("zero", "sqrt(x)-1", lambda x: mp.sqrt(x) - 1, None, None, (-5, 5, -5, 5), [1.1]),
    ("zero", "tan(x)", mp.tan, None, None, (-5, 5, -5, 5), [-3.1, 0.1, 3.1]),
    ("zero", "x^2+1", lambda x: x ** 2 + 1, None, None, (-5, 5, -5, 5), []),
    ("zero", "x^5-3x+1", lambda x: x ** 5 - 3 * x + 1, None, None, (-2, 2, -5, 5), [-1.4, 0.33, 1.2]),
    ("zero", "1000(x-0.123456789)", lambda x: 1000 * (x - mp.mpf("0.123456789")), None, None,
     (-1, 1, -1, 1), [0.12]),
    ("min", "x^2-1", lambda x: x ** 2 - 1, None, None, (-5, 5, -5, 5), [0.1]),
    ("min", "x^4-2x^2", lambda x: x ** 4 - 2 * x ** 2, None, None, (-3, 3, -3, 3), [-1.1, 1.1]),
    ("min", "cos(x)", mp.cos, None, None, (-10, 10, -2, 2), [-9.4, -3.1, 3.1, 9.4]),
    ("min", "x^4", lambda x: x ** 4, None, None, (-10, 10, -10, 10), [0.1]),
    ("min", "x+1/x", lambda x: x + 1 / x, None, None, (-5, 5, -5, 5), [1.1]),
    ("min", "x^2-30", lambda x: x ** 2 - 30, None, None, (-10, 10, -10, 10), [0.1]),
    ("max", "sin(x)", mp.sin, None, None, (-5, 5, -2, 2), [-4.7, 1.5]),
    ("max", "x*exp(-x)", lambda x: x * mp.exp(-x), None, None, (-1, 5, -1, 1), [1.1]),
    ("max", "3-x^2", lambda x: 3 - x ** 2, None, None, (-5, 5, -1, 1), [0.1]),
    ("max", "x+1/x", lambda x: x + 1 / x, None, None, (-5, 5, -5, 5), [-1.1]),
    ("cross", "sin(x)", mp.sin, "cos(x)", mp.cos, (-10, 10, -2, 2),
     [mp.pi / 4 + k * mp.pi for k in range(-3, 3)]),
    ("cross", "x^2", lambda x: x ** 2, "x+2", lambda x: x + 2, (-5, 5, -5, 5), [-1.1, 2.1]),
    ("cross", "x^2", lambda x: x ** 2, "2x-1", lambda x: 2 * x - 1, (-5, 5, -5, 5), [1.1]),
    ("cross", "exp(x)", mp.exp, "3-x", lambda x: 3 - x, (-5, 5, -5, 5), [0.8]),
    ("cross", "x^2", lambda x: x ** 2, "x^2+1", lambda x: x ** 2 + 1, (-5, 5, -5, 5), []),
]


def solve(kind, f, g, start):
    if kind == "zero":
        h = f
    elif kind == "cross":
        h = lambda x: f(x) - g(x)
    else:
        h = lambda x: mp.diff(f, x)
    try:
        return mp.findroot(h, mp.mpf(start), tol=1e-35)
    except (ValueError, ZeroDivisionError):
        pass
    # A root of higher odd multiplicity (the derivative 4x^3 of x^4 at 0):
    # bisection of a bracket around the start at 50 digits.
    a, b = mp.mpf(start) - mp.mpf("0.5"), mp.mpf(start) + mp.mpf("0.5")
    if mp.sign(h(a)) * mp.sign(h(b)) < 0:
        for _ in range(200):
            m = (a + b) / 2
            if mp.sign(h(m)) == mp.sign(h(a)):
                a = m
            else:
                b = m
        return (a + b) / 2
    try:
        return mp.findroot(lambda x: mp.diff(h, x), mp.mpf(start), tol=1e-35)
    except (ValueError, ZeroDivisionError):
        raise


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "tests", "data", "graphing", "analysis.txt")
    lines = ["# kind\ttext1\ttext2\txMin\txMax\tyMin\tyMax\tpoints (x,y;...) from tools/gen_analysis_oracle.py"]
    for kind, t1, f1, t2, f2, window, starts in CASES:
        x0, x1, y0, y1 = window
        points = []
        for s in starts:
            x = solve(kind, f1, f2, s)
            y = mp.mpf(0) if kind == "zero" else f1(x)
            if not (x0 < x < x1 and y0 < y < y1):
                continue
            if any(abs(x - p[0]) < 1e-20 for p in points):
                continue
            points.append((x, y))
        text = ";".join(mp.nstr(x, 20) + "," + mp.nstr(y, 20) for x, y in points)
        lines.append("\t".join([kind, t1, t2 or "-", str(x0), str(x1), str(y0), str(y1), text]))
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
