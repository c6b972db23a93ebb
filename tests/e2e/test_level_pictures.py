"""Every shipped level as the running game shows it.

The game's window must show, pixel for pixel but for the cars and hogs, the
level picture that the level build draws in a process of its own
(bench_level_build --pictures). That picture is then held to what the level's
numbers say, worked out here from the rules alone: the kerbs lie 60 units to
either side of the track's curve, and the ground meets the bottom edge where
the hills lift it."""
import math
import os
import shutil
import tempfile
import unittest

from harness import GameRun, Shot, XvfbTestCase, read_ppm
from level_banks import bank_of, hills_of, level_records, nodes_of, record_field, shipped_text
from pictures import draw_shipped_pictures, near, palette_rgb, picture_point, pixel, relief_value, view_in

# Palette slots every level palette shares.
ROAD = (86, 87, 88, 89)
KERB = (4, 5)
BOTTOM = 1  # below the last row of the ground


def rgb_of(value):
    """The (r, g, b) of a 0xRRGGBB colour."""
    return value >> 16, (value >> 8) & 0xff, value & 0xff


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
        # Under ctest the pictures are drawn once for all these tests.
        cls.pictures = os.environ.get("KESTRIX_LEVEL_PICTURES")
        if not cls.pictures:
            cls.pictures = tempfile.mkdtemp(prefix="kestrix-pictures-")
            cls.addClassCleanup(shutil.rmtree, cls.pictures, True)
            draw_shipped_pictures(cls.pictures)
        cls.records = level_records(shipped_text())

    def reference(self, n):
        """(width, height, RGB bytes) of level n's picture drawn in process."""
        return read_ppm(os.path.join(self.pictures, "%d.pcx" % n))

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
                run.start_race()
                shot = Shot(run, "level-%d-%s" % (n, name.lower().replace(" ", "-")))
                rows = shot.rows()
                run.quit_through_menu()
                out, code = run.wait(30)
                self.assertEqual(code, 0, out)
                self.assertNotIn("*** Warning: palette file", out)

                # The window shows the level's picture at the camera's place;
                # only the cars, hogs and messages differ.
                ref_w, ref_h, ref = self.reference(n)
                (vx, vy), agree, strips = view_in(rows, ref_w, ref)
                self.assertGreater(agree, strips // 3, shot.about("the window does not show the level's picture"))
                ww, wh = len(rows[0]) // 3, len(rows)
                self.assertTrue(0 <= vx <= ref_w - ww and 0 <= vy <= ref_h - wh, shot.about((vx, vy)))
                same = 0
                for y, row in enumerate(rows):
                    at = 3 * ((vy + y) * ref_w + vx)
                    ref_row = ref[at:at + 3 * ww]
                    same += sum(1 for i in range(0, 3 * ww, 3) if row[i:i + 3] == ref_row[i:i + 3])
                self.assertGreater(same / (ww * wh), 0.97, shot.about("view at %d, %d" % (vx, vy)))

                # The colours shown, and which of them are the road's.
                shown = shot.colours(0, 0, ww, wh)
                road_colours = {v for v in shown if any(near(rgb_of(v), r) for r in road)}
                self.assertGreater(len(shown), 12, shot.about("a blank or flat picture"))
                road_share = sum(shown[v] for v in road_colours) / (ww * wh)
                self.assertGreater(road_share, 0.05, shot)
                self.assertLess(road_share, 0.8, shot)
                self.assertTrue(any(near(rgb_of(v), k) for v in shown for k in kerb), shot.about("no kerbs"))
                # The road runs on through the window, not in one spot:
                # it shows in several tiles of an 8 x 6 grid.
                th, tw = wh // 6, ww // 8
                tiles = 0
                for ty in range(6):
                    for tx in range(8):
                        tile = shot.colours(tx * tw, ty * th, (tx + 1) * tw, (ty + 1) * th)
                        if sum(tile[v] for v in road_colours) > (tw * th) // 10:
                            tiles += 1
                self.assertGreaterEqual(tiles, 4, shot)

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
