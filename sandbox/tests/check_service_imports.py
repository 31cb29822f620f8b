#!/usr/bin/python3
"""Fails when the game service's modules import each other in a circle: what several of them share lives in a
module of its own (script_checks) that imports none of them."""

import ast
import pathlib
import sys


def imports(folder):
    modules = {path.stem: path for path in folder.glob('*.py')}
    graph = {}
    for name, path in modules.items():
        tree = ast.parse(path.read_text(), str(path))
        found = set()
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                found.update(alias.name for alias in node.names if alias.name in modules)
            elif isinstance(node, ast.ImportFrom) and node.module in modules:
                found.add(node.module)
        graph[name] = found
    return graph


def circle(graph):
    """One import circle as a list of module names, or None."""
    state = {}

    def visit(name, path):
        state[name] = 'open'
        for other in sorted(graph[name]):
            if state.get(other) == 'open':
                return path[path.index(other):] + [other]
            if other not in state:
                found = visit(other, path + [other])
                if found:
                    return found
        state[name] = 'done'
        return None

    for name in sorted(graph):
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / 'service')
    found = circle(imports(folder))
    if found:
        print('the service modules import each other in a circle: ' + ' -> '.join(found))
        return 1
    print('no import circle among %d modules' % len(imports(folder)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
