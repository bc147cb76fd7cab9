#!/usr/bin/env python3
"""Evaluation times of the math library's functions over a set of problems.

usage: library_timing.py PROBLEMS.jsonl [--cli PATH] [--passes N] [--set NAME=VALUE ...]

PROBLEMS.jsonl holds one JSON object per line with an "input" field (what a
user types, e.g. "Integrate(x*sin(x), x)"). Every input is evaluated by one
`vantrel-cli --jsonl` process, the whole list N times over (default 2); the
times of the last pass are used, so the one-off costs of the first entry of a
process (loading, first use of tables) are left out. Their cost is shown
separately as the first entry's time of the first pass.

Prints, per outermost function of the input (Integrate, Limit, Solve, Sum,
...), the count and the median, 90th percentile and worst of the `ms` field,
then the same over all problems, and the size of math.vtc beside the CLI.
"""
import argparse
import json
import os
import re
import subprocess
import sys


def percentile(sorted_values, fraction):
    if not sorted_values:
        return float('nan')
    index = min(len(sorted_values) - 1, int(len(sorted_values) * fraction))
    return sorted_values[index]


def default_cli():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, '..', 'build', 'apps', 'vantrel-cli', 'vantrel-cli')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('problems')
    ap.add_argument('--cli', default=default_cli())
    ap.add_argument('--passes', type=int, default=2)
    ap.add_argument('--set', action='append', default=['precision=16'])
    a = ap.parse_args()

    inputs = [json.loads(line)['input'] for line in open(a.problems, encoding='utf-8') if line.strip()]
    cmd = [a.cli, '--jsonl', '--timeout', '10']
    for s in a.set:
        cmd += ['--set', s]
    for _ in range(a.passes):
        for text in inputs:
            cmd += ['-e', text]
    out = subprocess.run(cmd, capture_output=True, check=False).stdout.decode('utf-8', 'replace')
    objects = [json.loads(line) for line in out.splitlines() if line.strip().startswith('{')]
    if len(objects) != len(inputs) * a.passes:
        sys.exit(f'expected {len(inputs) * a.passes} results, got {len(objects)}')

    last = objects[-len(inputs):]
    groups = {}
    for text, obj in zip(inputs, last):
        m = re.match(r'\s*([A-Za-z]\w*)\(', text)
        name = m.group(1) if m else '(other)'
        groups.setdefault(name, []).append((float(obj.get('ms') or 0.0), text))

    print(f'{"function":<12}{"count":>6}{"median ms":>11}{"p90 ms":>9}{"worst ms":>10}  worst input')
    rows = sorted(groups.items(), key=lambda kv: -len(kv[1]))
    everything = []
    for name, values in rows:
        values.sort()
        ms = [v for v, _ in values]
        everything += ms
        print(f'{name:<12}{len(ms):>6}{percentile(ms, 0.5):>11.3f}{percentile(ms, 0.9):>9.3f}'
              f'{ms[-1]:>10.3f}  {values[-1][1]}')
    everything.sort()
    print(f'{"all":<12}{len(everything):>6}{percentile(everything, 0.5):>11.3f}'
          f'{percentile(everything, 0.9):>9.3f}{everything[-1]:>10.3f}')
    print(f'first entry of the first pass (cold): {float(objects[0].get("ms") or 0.0):.3f} ms')
    library = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(a.cli))), '..', 'mathlib', 'math.vtc')
    if os.path.exists(library):
        print(f'math.vtc: {os.path.getsize(library)} bytes')


if __name__ == '__main__':
    main()
