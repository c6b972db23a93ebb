"""A screenshot of every shipped level, taken from the running game and
checked for a sane picture: the road's greys along the track around the
start, kerbs, and more than a few colours."""
import math
import os
import time
import unittest

from harness import GameRun, Xvfb, read_ppm, RUN_DIR
from level_banks import bank_of, level_records, record_field, shipped_text

# Palette slots every level palette shares.
ROAD = (86, 87, 88, 89)
KERB = (4, 5)


def palette_rgb(name, slots):
    """The 8-bit screen colours of palette slots, as the display shows them."""
    with open(os.path.join(RUN_DIR, "data", name + ".pal"), "rb") as f:
        pal = f.read()
    return [tuple(pal[3 * s + i] * 255 // 63 for i in range(3)) for s in slots]


def hill_sum(x, y, hills):
    """The ground in height units at a whole world point, as the game sums it."""
    s = 20.0
    for hx, hy, w, h in hills:
        ii = ((x - hx) >> 1) * (1 << w) + 256
        jj = ((y - hy) >> 1) * (1 << w) + 256
        if 0 <= ii <= 511 and 0 <= jj <= 511:
            r2 = (ii - 256) ** 2 + (jj - 256) ** 2
            if r2 < 65536:
                s += math.exp(-r2 / 7281.0) * h
    return s


def start_in_window(record, screen_w=640, screen_h=480):
    """Where the first node shows in the window the game opens on it."""
    tracks = record[record.index("(TrackList ") + 11:]
    first = tracks[tracks.index("(") + 1:tracks.index(")")].replace("#t", "").split()
    x, y = int(first[0]), int(first[1])
    hills_text = record[record.index("(HillList ") + 10:]
    hills_text = hills_text[:hills_text.index("\n")]
    hills = [tuple(int(v) for v in h.split()) for h in hills_text.replace("(", " ").split(")") if h.strip()]
    ground = max(0.0, hill_sum(x, y, hills) * 2.3093872) // 1 / 2
    mx, my = x, (y - math.sqrt(3) * ground) / 2
    w, h = int(record_field(record, "width")), int(record_field(record, "height"))
    vx = min(max(mx - screen_w // 2, 0), w - screen_w)
    vy = min(max(my - screen_h // 2, 0), h - screen_h)
    return int(mx - vx), int(my - vy)


def near(a, b, tolerance=6):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class LevelPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = Xvfb().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.x.__exit__(None, None, None)

    def window_pixels(self, run, shot):
        w, h, data = read_ppm(shot)
        g = run.geometry
        x0, y0, ww, wh = g.get("X", 0), g.get("Y", 0), g.get("WIDTH", 640), g.get("HEIGHT", 480)
        rows = []
        for y in range(y0, min(y0 + wh, h)):
            row = data[3 * (y * w + x0):3 * (y * w + min(x0 + ww, w))]
            rows.append([tuple(row[i:i + 3]) for i in range(0, len(row), 3)])
        return rows

    def test_every_shipped_level_shows_its_road(self):
        # Every palette holds the same road and kerb colours.
        road = palette_rgb("meadow", ROAD)
        kerb = palette_rgb("meadow", KERB)
        for pal in ("desert", "winter", "dusk"):
            self.assertEqual(palette_rgb(pal, ROAD), road)
        records = level_records(shipped_text())
        self.assertGreaterEqual(len(records), 6)
        for n, record in enumerate(records):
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
                pixels = self.window_pixels(run, shot)
                run.key("Escape")
                out, code = run.wait(30)
                self.assertEqual(code, 0, out)
                self.assertNotIn("*** Warning: palette file", out)

                flat = [p for row in pixels for p in row]
                colours = set(flat)
                self.assertGreater(len(colours), 12, "a blank or flat picture")
                road_share = sum(1 for p in flat if any(near(p, r) for r in road)) / len(flat)
                self.assertGreater(road_share, 0.05)
                self.assertLess(road_share, 0.8)
                self.assertTrue(any(near(p, k) for p in flat for k in kerb), "no kerbs")
                # The view opens on the start: road all round it.
                sx, sy = start_in_window(record)
                around = [p for row in pixels[max(sy - 25, 0):sy + 25] for p in row[max(sx - 25, 0):sx + 25]]
                self.assertGreater(sum(1 for p in around if any(near(p, r) for r in road)), len(around) // 3,
                                   "start at %d,%d of the window %s" % (sx, sy, run.geometry))

    def test_cursor_keys_scroll_the_view(self):
        records = level_records(shipped_text())
        big = [r for r in records if record_field(r, "width") == "2048"][0]
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        with open(os.path.join(run.dir, "data", "demo.set"), "wb") as f:
            f.write(bank_of([big]).encode("latin-1"))
        run.start()
        run.wait_window()
        time.sleep(0.5)
        before = self.window_pixels(run, run.screenshot("scroll-before"))
        run.key_down("Right")
        time.sleep(0.6)
        run.key_up("Right")
        time.sleep(0.3)
        after = self.window_pixels(run, run.screenshot("scroll-after"))
        run.key("Escape")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertNotEqual(before, after)


if __name__ == "__main__":
    unittest.main()
