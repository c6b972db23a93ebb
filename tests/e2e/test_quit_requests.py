"""Leaving the game from outside: the window's close button and the
termination signals end it through the exit hooks, with the bank and the
options saved."""
import os
import signal
import unittest

from harness import CONFIG_SAVED, OPTIONS_FILE, GameRun, XvfbTestCase

SAVED_TAIL = "bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED
# Long ago, so that a save shows in the time of the last change.
OLD = 1000000000


class QuitRequests(XvfbTestCase):
    @staticmethod
    def close_button(run):
        run.close_window()

    @staticmethod
    def signal(sig):
        return lambda run: run.proc.send_signal(sig)

    def test_each_request_leaves_through_the_exit_hooks_with_code_0(self):
        cases = (
            ("close button", [], self.close_button),
            ("SIGTERM", [], self.signal(signal.SIGTERM)),
            ("SIGHUP", [], self.signal(signal.SIGHUP)),
            ("SIGINT", [], self.signal(signal.SIGINT)),
            # The pause waits for a key in a loop of its own.
            ("SIGTERM while paused", ["p"], self.signal(signal.SIGTERM)),
            ("close button while paused", ["p"], self.close_button),
        )
        for name, keys, request in cases:
            with self.subTest(name):
                run = GameRun(self.x, args=["-no-sound"])
                self.addCleanup(run.cleanup)
                bank = os.path.join(run.dir, "data", "demo.set")
                os.utime(bank, (OLD, OLD))
                run.start_race()
                for k in keys:
                    run.key(k)
                self.assertIsNone(run.proc.poll(), run.output())
                request(run)
                out, code = run.wait(30)
                self.assertEqual(code, 0, out)
                self.assertTrue(out.endswith(SAVED_TAIL), out)
                self.assertNotIn("Shutting down Allegro", out)
                self.assertGreater(os.stat(bank).st_mtime, OLD + 1, "the bank was not written")
                with open(bank, "rb") as f:
                    self.assertTrue(f.read().startswith(b";;; \n"))
                with open(os.path.join(run.dir, OPTIONS_FILE), "rb") as f:
                    self.assertTrue(f.read().startswith(b"(perm_screen_mode    0)\n"))


if __name__ == "__main__":
    unittest.main()
