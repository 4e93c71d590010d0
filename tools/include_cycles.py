#!/usr/bin/env python3
"""Lists the include cycles among the sources' units.

A unit is a header and its source file (Foo.h and Foo.cpp in one folder). A
unit depends on another when any of its files includes the other's header
with #include "...": the name is looked up beside the including file first,
then in the include folders the build gives (stroke/include, sheet/, the
ui/ folders, app/window, app/console). Prints each cycle (its units in
order) and exits 1 when there is one. With --folders, the units of a folder
count as one (ui/picture, ui/window, ...).

    python3 tools/include_cycles.py [--folders] [FOLDER...]   (default: stroke sheet ui app)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE_DIRS = ["stroke/include", "sheet", "ui/window", "ui/picture", "ui/sheet", "ui/lookup", "ui/history", "ui/settings", "ui/query",
                "ui/shared", "app/window", "app/console"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit_of(path):
    rel = os.path.relpath(path, ROOT)
    base, _ = os.path.splitext(rel)
    # stroke/include/stroke/X.h and stroke/src/X.cpp are one unit.
    base = base.replace("stroke/include/stroke/", "stroke/").replace("stroke/src/", "stroke/")
    return base


def resolve(name, including):
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(ROOT, d, name) for d in INCLUDE_DIRS]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def graph(folders):
    edges = {}
    for folder in folders:
        for top, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(top, name)
                unit = unit_of(path)
                edges.setdefault(unit, set())
                with open(path, encoding="utf-8") as f:
                    for included in INCLUDE.findall(f.read()):
                        target = resolve(included, path)
                        if target and not target.endswith((".moc", ".qrc")):
                            other = unit_of(target)
                            if other != unit:
                                edges[unit].add(other)
    return edges


def cycles(edges):
    """The strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def by_folder(edges):
    folded = {}
    for unit, others in edges.items():
        folder = os.path.dirname(unit)
        folded.setdefault(folder, set()).update(os.path.dirname(o) for o in others if os.path.dirname(o) != folder)
    return folded


def main(argv):
    args = argv[1:]
    folders_only = "--folders" in args
    folders = [a for a in args if a != "--folders"] or ["stroke", "sheet", "ui", "app"]
    edges = graph(folders)
    if folders_only:
        edges = by_folder(edges)
    found = cycles(edges)
    for component in found:
        print("cycle: " + " ↔ ".join(component))
    kind = "folders" if folders_only else "units"
    print(f"{len(edges)} {kind}, {sum(len(e) for e in edges.values())} includes, {len(found)} cycles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
