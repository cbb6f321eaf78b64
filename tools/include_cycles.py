#!/usr/bin/env python3
"""Finds cycles among the project's units: a header and its .cpp are one unit
(scanner/text_run.h and scanner/text_run.cpp are "scanner/text_run"), and a
unit depends on every project file that one of its files includes with
#include "...". Prints each cycle's units and exits 1 when there is one.

Run from anywhere: python3 tools/include_cycles.py
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    return path.with_suffix("").as_posix()


def source_files():
    for path in sorted(ROOT.rglob("*")):
        rel = path.relative_to(ROOT)
        if rel.parts[0].startswith(("build", ".")) or path.suffix not in (".h", ".cpp"):
            continue
        yield rel


def dependencies():
    deps = {}
    for rel in source_files():
        unit = unit_of(rel)
        deps.setdefault(unit, set())
        for included in INCLUDE.findall((ROOT / rel).read_text(errors="replace")):
            if (ROOT / included).is_file() and unit_of(pathlib.PurePosixPath(included)) != unit:
                deps[unit].add(unit_of(pathlib.PurePosixPath(included)))
    return deps


def cycles(deps):
    """The strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for dep in sorted(deps.get(unit, ())):
            if dep not in index:
                visit(dep)
                low[unit] = min(low[unit], low[dep])
            elif dep in on_stack:
                low[unit] = min(low[unit], index[dep])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for unit in sorted(deps):
        if unit not in index:
            visit(unit)
    return found


def main():
    deps = dependencies()
    found = cycles(deps)
    for component in found:
        print("cycle: " + " ".join(component))
    print(f"{len(deps)} units, {len(found)} cycles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
