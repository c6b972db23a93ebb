"""The library's X11 screen with its pixels moved to large pages: the window
and the screen show what they show when the pixels stay where the library
put them."""
import os
import subprocess
import unittest

from harness import BUILD_DIR, XvfbTestCase

# The check's exit code when it cannot run here (the speed-ups off, another
# release of the library), with the reason on its output.
CHECK_SKIPPED = 77

CHECK = os.environ.get("KESTRIX_SCREEN_PAGES_CHECK") or os.path.join(BUILD_DIR, "tests", "screen_pages_check")


class ScreenPages(XvfbTestCase):
    def test_the_moved_screen_shows_what_the_librarys_shows(self):
        r = subprocess.run([CHECK], env=self.x.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=120)
        out = r.stdout.decode("latin-1")
        if r.returncode == CHECK_SKIPPED:
            self.skipTest(out.strip().removeprefix("skipped: "))
        self.assertEqual(r.returncode, 0, out)
        self.assertIn("pixels moved: yes", out)
        self.assertIn("0 of 5 views differ", out)


if __name__ == "__main__":
    unittest.main()
