"""Level pictures as the level build draws them in a process of its own
(bench_level_build --pictures), where a world point shows on them, and where
the game's window lies on one."""
import collections
import math
import os
import shutil
import struct
import subprocess
import sys

from harness import BUILD_DIR, RUN_DIR
from level_banks import SHIPPED_BANK

LEVEL_BUILD = os.path.join(BUILD_DIR, "bench", "level_build", "bench_level_build")


def palette_rgb(name, slots):
    """The 8-bit screen colours of palette slots, as the display shows them."""
    with open(os.path.join(RUN_DIR, "data", name + ".pal"), "rb") as f:
        pal = f.read()
    return [tuple(pal[3 * s + i] * 255 // 63 for i in range(3)) for s in slots]


def near(a, b, tolerance=6):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def pixel(data, width, x, y):
    return tuple(data[3 * (y * width + x):3 * (y * width + x) + 3])


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


# 2.0 / cos 30 as the 16.16 division gives it, as a single-precision real.
HEIGHT_FACTOR = f32((2 << 16) * 65536 // 56756 / 65536)


def relief_value(hills, x, y):
    """The relief cell at world (x, y): twice the ground height, 0..255, as
    the hills' bells summed in single precision make it."""
    s = f32(20.0)
    for hx, hy, w, height in hills:
        ii = ((x - hx) >> 1) * (1 << w) + 256
        jj = ((y - hy) >> 1) * (1 << w) + 256
        if 0 <= ii <= 511 and 0 <= jj <= 511:
            r2 = (ii - 256) ** 2 + (jj - 256) ** 2
            if r2 < 65536:
                s = f32(s + f32(f32(math.exp(-(r2 / 7281.0))) * height))
    h = f32(s * HEIGHT_FACTOR)
    return 0 if h < 0 else int(min(h, 255.0))


def picture_point(hills, x, y):
    """Where the ground at world (x, y) shows on the picture."""
    z = relief_value(hills, int(x) // 2 * 2, int(y) // 2 * 2) / 2
    return int(x), int((y - math.sqrt(3) * z) / 2)


def draw_pictures(bank, directory):
    """Draws every level of the bank file into DIRECTORY/<n>.pcx."""
    subprocess.run([LEVEL_BUILD, bank, "1", "--pictures", directory],
                   check=True, capture_output=True, timeout=120)


def view_in(rows, ref_w, ref):
    """Where the window lies on the picture: the offset most strips of
    its rows are found at, and how many strips agree."""
    votes = collections.Counter()
    strips = 0
    for y in range(10, len(rows), 47):
        for x in range(0, len(rows[0]) // 3 - 48, 150):
            strips += 1
            strip = rows[y][3 * x:3 * (x + 48)]
            at = ref.find(strip)
            while at != -1:
                px, py = (at // 3) % ref_w, (at // 3) // ref_w
                if at % 3 == 0 and px + 48 <= ref_w:
                    votes[(px - x, py - y)] += 1
                at = ref.find(strip, at + 1)
    if not votes:
        return None, 0, strips
    view, agree = votes.most_common(1)[0]
    return view, agree, strips


def draw_shipped_pictures(directory):
    """The shipped levels' pictures, drawn afresh into DIRECTORY/<n>.pcx."""
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    draw_pictures(SHIPPED_BANK, directory)


if __name__ == "__main__":
    # ctest's fixture for the level picture tests.
    draw_shipped_pictures(sys.argv[1])
