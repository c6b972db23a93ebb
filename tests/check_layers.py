"""Fails when a source includes a header of a layer above its own.

    check_layers.py SOURCE_DIR

Each layer may include its own headers and those of the layers below it.
Headers are included by their folder ("platform/plat.h"); only the platform
layer includes the library's own headers.
"""
import os
import re
import sys

# Path prefix -> layer, most specific first; a source's layer is that of its
# path, an included header's that of its name.
LAYER_OF = [
    ("platform/", "platform"),
    ("include/dl2/", "core"),
    ("dl2/", "core"),
    ("gui/prefs.", "options"),
    ("game/screen.", "levels"),
    ("levels/", "levels"),
    ("renderer/", "renderer"),
    ("game/", "game"),
    ("gui/", "game"),
    ("setup/", "setup"),
]

MAY_INCLUDE = {
    "platform": {"platform"},
    "core": {"core", "platform"},
    "options": {"options", "core", "platform"},
    "levels": {"levels", "core", "platform"},
    "renderer": {"renderer", "levels", "core", "platform"},
    "game": {"game", "renderer", "levels", "options", "core", "platform"},
    "setup": {"setup", "platform"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    for prefix, layer in LAYER_OF:
        if path.startswith(prefix):
            return layer
    return None


def faults(root):
    found = []
    folders = sorted({os.path.dirname(prefix) for prefix, _ in LAYER_OF})
    for folder in folders:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                own = layer_of(rel)
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    for n, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quote, header = m.groups()
                        where = "%s:%d: %s" % (rel, n, header)
                        if quote == "<":
                            if header.startswith("allegro") and own != "platform":
                                found.append(where + ": only platform/ includes the library")
                            continue
                        layer = layer_of(header)
                        if layer is None:
                            found.append(where + ": include headers by their folder")
                        elif layer not in MAY_INCLUDE[own]:
                            found.append(where + ": %s may not include %s" % (own, layer))
    return found


if __name__ == "__main__":
    bad = faults(sys.argv[1])
    for b in bad:
        print(b)
    sys.exit(1 if bad else 0)
