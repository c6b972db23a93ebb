"""Every shipped level as the running game shows it.

The game's window must show, pixel for pixel but for the cars and hogs, the
level picture that the level build draws in a process of its own
(bench_level_build --pictures). That picture is then held to what the level's
numbers say, worked out here from the rules alone: the kerbs lie 60 units to
either side of the track's curve, and the ground meets the bottom edge where
the hills lift it."""
import collections
import math
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from harness import BUILD_DIR, GameRun, RUN_DIR, XvfbTestCase, read_ppm
from level_banks import SHIPPED_BANK, bank_of, level_records, record_field, shipped_text

# Palette slots every level palette shares.
ROAD = (86, 87, 88, 89)
KERB = (4, 5)
BOTTOM = 1  # below the last row of the ground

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


def section(record, name):
    """The entries of a record's TrackList or HillList, each a list of words."""
    line = next(l.strip() for l in record.splitlines() if l.strip().startswith("(" + name + " "))
    body = line[len(name) + 2:-1]
    return [e.split() for e in body.replace(")", "").split("(") if e.strip()]


def hills_of(record):
    return [tuple(int(v) for v in e) for e in section(record, "HillList")]


def nodes_of(record):
    """(x, y, angle, length) of every track node."""
    nodes = []
    for e in section(record, "TrackList"):
        if e[0] in ("#t", "#f"):
            e = e[1:]
        nodes.append((int(e[0]), int(e[1]), int(e[2]) if len(e) > 2 else 0,
                      int(float(e[3])) if len(e) > 3 else 1))
    return nodes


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


def kerb_points(nodes, steps=(0.2, 0.4, 0.6, 0.8)):
    """World points 60 units to either side of every segment's curve: the
    cubic from a node to the next along their tangents (the chord through
    each node's neighbours, a quarter of it times its length, turned by its
    angle)."""
    n = len(nodes)

    def tangent(before, node, after):
        x, y, angle, length = node
        dx, dy = (after[0] - before[0]) * length / 4, (after[1] - before[1]) * length / 4
        a = angle * 2 * math.pi / 256
        return dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)

    for i in range(n):
        p0, p3 = nodes[i][:2], nodes[(i + 1) % n][:2]
        t0 = tangent(nodes[i - 1], nodes[i], nodes[(i + 1) % n])
        t1 = tangent(nodes[i], nodes[(i + 1) % n], nodes[(i + 2) % n])
        p1 = (p0[0] + t0[0], p0[1] + t0[1])
        p2 = (p3[0] - t1[0], p3[1] - t1[1])
        for t in steps:
            u = 1 - t
            b = [u ** 3 * p0[c] + 3 * u * u * t * p1[c] + 3 * u * t * t * p2[c] + t ** 3 * p3[c] for c in (0, 1)]
            d = [3 * u * u * (p1[c] - p0[c]) + 6 * u * t * (p2[c] - p1[c]) + 3 * t * t * (p3[c] - p2[c])
                 for c in (0, 1)]
            length = math.hypot(*d)
            for side in (1, -1):
                yield b[0] - side * 60 * d[1] / length, b[1] + side * 60 * d[0] / length


class LevelPictures(XvfbTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pictures = tempfile.mkdtemp(prefix="kestrix-pictures-")
        cls.addClassCleanup(shutil.rmtree, cls.pictures, True)
        subprocess.run([LEVEL_BUILD, SHIPPED_BANK, "1", "--pictures", cls.pictures],
                       check=True, capture_output=True, timeout=120)
        cls.records = level_records(shipped_text())

    def reference(self, n):
        """(width, height, RGB bytes) of level n's picture drawn in process."""
        return read_ppm(os.path.join(self.pictures, "%d.pcx" % n))

    @staticmethod
    def window_rows(run, shot):
        """The window's rows of the screenshot, as RGB bytes."""
        w, h, data = read_ppm(shot)
        g = run.geometry
        x0, y0, ww, wh = g.get("X", 0), g.get("Y", 0), g.get("WIDTH", 640), g.get("HEIGHT", 480)
        return [bytes(data[3 * (y * w + x0):3 * (y * w + min(x0 + ww, w))]) for y in range(y0, min(y0 + wh, h))]

    @staticmethod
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

    def test_every_shipped_level_shows_its_road(self):
        # Every palette holds the same road and kerb colours.
        road = palette_rgb("meadow", ROAD)
        kerb = palette_rgb("meadow", KERB)
        for pal in ("desert", "winter", "dusk"):
            self.assertEqual(palette_rgb(pal, ROAD), road)
        self.assertGreaterEqual(len(self.records), 6)
        for n, record in enumerate(self.records):
            name = record_field(record, "name")
            with self.subTest(name):
                run = GameRun(self.x)
                self.addCleanup(run.cleanup)
                with open(os.path.join(run.dir, "data", "demo.set"), "wb") as f:
                    f.write(bank_of([record]).encode("latin-1"))
                run.start()
                run.wait_window()
                time.sleep(1.0)
                shot = run.screenshot("level-%d-%s" % (n, name.lower().replace(" ", "-")))
                rows = self.window_rows(run, shot)
                run.quit_through_menu()
                out, code = run.wait(30)
                self.assertEqual(code, 0, out)
                self.assertNotIn("*** Warning: palette file", out)

                # The window shows the level's picture at the camera's place;
                # only the cars, hogs and messages differ.
                ref_w, ref_h, ref = self.reference(n)
                (vx, vy), agree, strips = self.view_in(rows, ref_w, ref)
                self.assertGreater(agree, strips // 3, "the window does not show the level's picture")
                ww, wh = len(rows[0]) // 3, len(rows)
                self.assertTrue(0 <= vx <= ref_w - ww and 0 <= vy <= ref_h - wh, (vx, vy))
                same = 0
                for y, row in enumerate(rows):
                    at = 3 * ((vy + y) * ref_w + vx)
                    ref_row = ref[at:at + 3 * ww]
                    same += sum(1 for i in range(0, 3 * ww, 3) if row[i:i + 3] == ref_row[i:i + 3])
                self.assertGreater(same / (ww * wh), 0.97, "view at %d, %d" % (vx, vy))

                pixels = [[tuple(row[i:i + 3]) for i in range(0, len(row), 3)] for row in rows]
                flat = [p for row in pixels for p in row]
                colours = set(flat)
                self.assertGreater(len(colours), 12, "a blank or flat picture")
                road_share = sum(1 for p in flat if any(near(p, r) for r in road)) / len(flat)
                self.assertGreater(road_share, 0.05)
                self.assertLess(road_share, 0.8)
                self.assertTrue(any(near(p, k) for p in flat for k in kerb), "no kerbs")
                # The road runs on through the window, not in one spot:
                # it shows in several tiles of an 8 x 6 grid.
                th, tw = len(pixels) // 6, len(pixels[0]) // 8
                tiles = 0
                for ty in range(6):
                    for tx in range(8):
                        tile = [p for row in pixels[ty * th:(ty + 1) * th] for p in row[tx * tw:(tx + 1) * tw]]
                        if sum(1 for p in tile if any(near(p, r) for r in road)) > len(tile) // 10:
                            tiles += 1
                self.assertGreaterEqual(tiles, 4)

    def test_kerbs_lie_where_the_track_curve_puts_them(self):
        # A few probes may fall where a nearer rise hides the kerb, or where
        # high ground or water has taken it.
        for n, record in enumerate(self.records):
            with self.subTest(record_field(record, "name")):
                w, h, ref = self.reference(n)
                kerb = palette_rgb(record_field(record, "palette_name"), KERB)
                hills = hills_of(record)
                found = total = 0
                for kx, ky in kerb_points(nodes_of(record)):
                    px, py = picture_point(hills, kx, ky)
                    if not (2 <= px < w - 2 and 2 <= py < h - 2):
                        continue
                    total += 1
                    found += any(near(pixel(ref, w, x, y), k, 3) for y in range(py - 2, py + 3)
                                 for x in range(px - 2, px + 3) for k in kerb)
                self.assertGreater(total, 30)
                self.assertGreaterEqual(found / total, 0.9, "%d of %d kerb points" % (found, total))

    def test_the_ground_meets_the_bottom_edge_where_the_hills_lift_it(self):
        # Below the nearest row of the ground the picture is filled with
        # colour 1, as high as that row's ground is lifted: the whole world
        # units of its height times cos 30, to the nearest pixel.
        for n, record in enumerate(self.records):
            with self.subTest(record_field(record, "name")):
                w, h, ref = self.reference(n)
                bottom = palette_rgb(record_field(record, "palette_name"), [BOTTOM])[0]
                hills = hills_of(record)
                wrong = []
                for x in range(w):
                    raw = relief_value(hills, x // 2 * 2, 2 * h - 2) // 2 * 56756
                    lift = (raw >> 16) + ((raw & 0x8000) >> 15)
                    filled = 0
                    while filled < h and near(pixel(ref, w, x, h - 1 - filled), bottom, 3):
                        filled += 1
                    if filled != lift:
                        wrong.append((x, filled, lift))
                self.assertEqual(wrong[:5], [], "%d columns" % len(wrong))


if __name__ == "__main__":
    unittest.main()
