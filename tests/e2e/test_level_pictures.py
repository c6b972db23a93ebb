"""A screenshot of every shipped level, taken from the running game and
checked for a sane picture: the road's greys along the track around the
start, kerbs, and more than a few colours."""
import os
import time
import unittest

from harness import GameRun, RUN_DIR, XvfbTestCase, read_ppm
from level_banks import bank_of, level_records, record_field, shipped_text

# Palette slots every level palette shares.
ROAD = (86, 87, 88, 89)
KERB = (4, 5)


def palette_rgb(name, slots):
    """The 8-bit screen colours of palette slots, as the display shows them."""
    with open(os.path.join(RUN_DIR, "data", name + ".pal"), "rb") as f:
        pal = f.read()
    return [tuple(pal[3 * s + i] * 255 // 63 for i in range(3)) for s in slots]


def near(a, b, tolerance=6):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class LevelPictures(XvfbTestCase):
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
                run.quit_through_menu()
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


if __name__ == "__main__":
    unittest.main()
