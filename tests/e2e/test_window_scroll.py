"""The platform's scroll of the game window: the window shows what the
library's own scroll shows, wherever the view goes."""
import os
import subprocess
import unittest

from harness import BUILD_DIR, XvfbTestCase

CHECK = os.environ.get("KESTRIX_WINDOW_SCROLL_CHECK") or os.path.join(BUILD_DIR, "tests", "window_scroll_check")


class WindowScroll(XvfbTestCase):
    def test_the_window_shows_what_the_librarys_scroll_shows(self):
        r = subprocess.run([CHECK], env=self.x.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=120)
        out = r.stdout.decode("latin-1")
        self.assertEqual(r.returncode, 0, out)
        self.assertIn("0 of 13 cases differ", out)


if __name__ == "__main__":
    unittest.main()
