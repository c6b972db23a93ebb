"""The harness leaves nothing behind: a run's private copy goes with its
cleanup, or at the latest when the test program ends, however it ends."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import harness
from harness import GameRun

HERE = os.path.dirname(os.path.abspath(__file__))

# A test program that makes a run holding a program that waits, says where
# and which process, and then waits itself.
HOLDER = """
import os, sys, time
sys.path.insert(0, %r)
from harness import GameRun
run = GameRun(None, program="waiter")
with open(os.path.join(run.dir, "waiter"), "w") as f:
    f.write("#!/bin/sh\\nexec sleep 120\\n")
os.chmod(os.path.join(run.dir, "waiter"), 0o755)
run.start()
print(run.dir, run.proc.pid, flush=True)
%s
"""


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child of the test program that ended stays a zombie of init's
    # until reaped; /proc tells one that has ended from one that runs.
    with open("/proc/%d/stat" % pid) as f:
        return f.read().split(")")[-1].split()[0] != "Z"


class Harness(unittest.TestCase):
    def setUp(self):
        # The test programs below make their copies in a directory of ours.
        self.tmp = tempfile.mkdtemp(prefix="kestrix-harness-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.env = dict(os.environ, TMPDIR=self.tmp)

    def holder(self, then):
        p = subprocess.Popen([sys.executable, "-c", HOLDER % (HERE, then)], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.end, p)
        line = p.stdout.readline().split()
        self.assertEqual(len(line), 2, p.stderr.read() if p.poll() is not None else "")
        return p, line[0], int(line[1])

    @staticmethod
    def end(p):
        if p.poll() is None:
            p.kill()
        p.communicate()

    def test_cleanup_removes_the_copy_but_never_a_directory_it_was_given(self):
        run = GameRun(None)
        top = os.path.dirname(run.dir)
        self.assertTrue(os.path.isfile(os.path.join(run.dir, "kestrix")))
        run.cleanup()
        self.assertFalse(os.path.exists(top))

        given = os.path.join(self.tmp, "mine", "run")
        os.makedirs(given)
        GameRun(None, run_dir=given).cleanup()
        self.assertTrue(os.path.isdir(given))

        # A second run in the first one's copy leaves it to the first.
        first = GameRun(None)
        GameRun(None, run_dir=first.dir, out_name=".stdout-second").cleanup()
        self.assertTrue(os.path.isdir(first.dir))
        first.cleanup()
        self.assertFalse(os.path.exists(first.dir))

    def test_the_end_of_the_test_program_removes_what_a_test_left(self):
        for how, then in (("ends", "pass"), ("SIGTERM", "time.sleep(120)"), ("SIGHUP", "time.sleep(120)")):
            with self.subTest(how):
                p, run_dir, pid = self.holder(then)
                if how != "ends":
                    p.send_signal(getattr(signal, how))
                p.wait(30)
                self.assertFalse(os.path.exists(run_dir))
                self.assertFalse(alive(pid), "the program it started still runs")

    def test_a_killed_test_program_leaves_its_copy_to_the_next_one(self):
        p, run_dir, pid = self.holder("time.sleep(120)")
        p.kill()
        p.wait(30)
        os.kill(pid, signal.SIGKILL)
        self.assertTrue(os.path.isdir(run_dir))
        # A copy of a test program that still runs is left alone.
        q, other_dir, _ = self.holder("time.sleep(120)")
        subprocess.run([sys.executable, "-c", "import sys; sys.path.insert(0, %r); import harness" % HERE],
                       env=self.env, check=True, timeout=60)
        self.assertFalse(os.path.exists(os.path.dirname(run_dir)))
        self.assertTrue(os.path.isdir(other_dir))
        q.terminate()
        q.wait(30)
        self.assertFalse(os.path.exists(other_dir))


if __name__ == "__main__":
    unittest.main()
