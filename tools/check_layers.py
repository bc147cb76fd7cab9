#!/usr/bin/env python3
"""Checks the layering of the source tree.

Usage: tools/check_layers.py [SOURCE_ROOT]

Fails (exit 1, one line per fault) when a file includes a header of a folder
above its own, or when a file outside ui/platform/ includes SDL, FreeType or
libpng headers. The allowed directions match the library targets in CMake:
core <- lang, numeric, platform <- output, algebra <- graphing, app <- toolkit <- screens,
apps.
"""
import os
import re
import sys

# Folders each folder may include from (besides itself).
ALLOWED = {
    "core": set(),
    "ui/platform": {"core"},
    "lang": {"core"},
    "numeric": {"core"},
    "algebra": {"core", "numeric"},
    "output": {"core", "ui/platform"},
    "graphing": {"core", "lang", "numeric", "algebra", "output", "ui/platform"},
    "app": {"core", "lang", "numeric", "algebra", "output", "graphing", "ui/platform"},
    "ui/toolkit": {"core", "output", "ui/platform"},
    "ui/screens": {"core", "lang", "numeric", "algebra", "output", "graphing", "app",
                   "ui/platform", "ui/toolkit"},
}
PLATFORM_ONLY = re.compile(r'#\s*include\s*[<"](SDL|ft2build|freetype|png\.h|pngconf)')
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def folder_of(path):
    for folder in sorted(ALLOWED, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = []
    for folder in ALLOWED:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root)
                own = folder_of(rel)
                if own != folder:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for lineno, line in enumerate(f, 1):
                        if PLATFORM_ONLY.search(line) and folder != "ui/platform":
                            faults.append(f"{rel}:{lineno}: platform library header outside ui/platform")
                        m = INCLUDE.search(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1))
                        if target and target != own and target not in ALLOWED[own]:
                            faults.append(f"{rel}:{lineno}: {own} may not include {m.group(1)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
