#!/usr/bin/env python3
"""Lists the folder-to-folder includes of src/ and fails on a cycle between folders, or when the
engine (src/core) includes the runtime, the desktop, the platform layer or SDL.

Usage: tools/include_cycles.py [--list] [SRC_DIR]
  --list   print every folder-to-folder edge with the number of includes behind it
"""

import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# What the engine may not reach: the layers above it and the host's libraries.
ENGINE_FORBIDDEN_PREFIXES = ("runtime/", "desktop/", "platform/", "vivid/", "extract/")
ENGINE_FORBIDDEN_SYSTEM = re.compile(r"^SDL|/SDL|^imgui")


def folder_of(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else "."


def scan(src: Path):
    """Returns (edges, problems): edges maps (from folder, to folder) to the files behind it."""
    edges = defaultdict(list)
    problems = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".hpp", ".cpp", ".h"):
            continue
        rel = file.relative_to(src).as_posix()
        here = folder_of(rel)
        text = file.read_text(encoding="utf-8", errors="replace")
        for kind, target in INCLUDE.findall(text):
            in_engine = rel.startswith("core/")
            if kind == "<":
                if in_engine and ENGINE_FORBIDDEN_SYSTEM.search(target):
                    problems.append(f"{rel}: the engine includes <{target}>")
                continue
            if not (src / target).exists():
                continue  # a generated or third-party header, not one of ours
            if in_engine and target.startswith(ENGINE_FORBIDDEN_PREFIXES):
                problems.append(f'{rel}: the engine includes "{target}"')
            there = folder_of(target)
            if there != here:
                edges[(here, there)].append(f"{rel} -> {target}")
    return edges, problems


def cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    edges, problems = scan(src)
    if "--list" in argv:
        for (a, b), why in sorted(edges.items()):
            print(f"{a} -> {b}  ({len(why)})")
    status = 0
    for component in cycles(edges):
        status = 1
        print("include cycle between folders: " + ", ".join(component))
        members = set(component)
        for (a, b), why in sorted(edges.items()):
            if a in members and b in members:
                for line in why:
                    print(f"  {line}")
    for problem in problems:
        status = 1
        print(problem)
    if status == 0 and "--list" not in argv:
        print(f"include_cycles: {len(edges)} folder-to-folder edges, no cycle")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
