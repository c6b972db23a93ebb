"""Lists the end-to-end tests for ctest, one entry a test method, from the
test files themselves (read, not run), each time ctest starts: a method added
or renamed needs no new configure.

A line a method: "<module>.<Class>.<method> <seconds>", where <seconds> is
what the method takes as `@cost` gives it (0 when it has none).
"""
import ast
import glob
import os
import sys


def decorator_name(node):
    f = node.func if isinstance(node, ast.Call) else node
    return f.id if isinstance(f, ast.Name) else f.attr if isinstance(f, ast.Attribute) else None


def base_name(node):
    return node.id if isinstance(node, ast.Name) else node.attr if isinstance(node, ast.Attribute) else None


def cost_of(method):
    for d in method.decorator_list:
        if decorator_name(d) == "cost":
            return d.args[0].value
    return 0


def module_entries(path):
    module = os.path.splitext(os.path.basename(path))[0]
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    classes = {c.name: c for c in tree.body if isinstance(c, ast.ClassDef)}

    def methods(c):
        """The test methods of a class, its bases in the module first."""
        found = {}
        for b in c.bases:
            if base_name(b) in classes:
                found.update(methods(classes[base_name(b)]))
        for m in c.body:
            if isinstance(m, ast.FunctionDef) and m.name.startswith("test"):
                found[m.name] = m
        return found

    for c in classes.values():
        for name, m in sorted(methods(c).items()):
            yield "%s.%s.%s %s" % (module, c.name, name, cost_of(m))


def main(directory):
    for path in sorted(glob.glob(os.path.join(directory, "test_*.py"))):
        for line in module_entries(path):
            print(line)


if __name__ == "__main__":
    main(sys.argv[1])
