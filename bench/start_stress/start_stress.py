#!/usr/bin/env python3
"""Starts the game many times, several side by side under one Xvfb, and
counts the starts that did not reach their first graphics mode.

    python3 bench/start_stress/start_stress.py [--starts 500] [--side-by-side 9] [--hold 1]

Each of the side-by-side runners has a private copy of build/run (or of
$KESTRIX_BUILD_DIR/run) and starts the game again and again from it. A
start counts as good once the game has reported its video memory (the
library is up and the first mode is set); it then races for --hold seconds,
so that the others start beside games that draw, and is ended with SIGTERM.
Anything else (an exit, no report within the time limit, no end after the
signal) is a failure and its output is printed.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import Xvfb, fresh_run_dir  # noqa: E402

STARTED = "Reporting video memory of: "


def one_start(x, run_dir, timeout, hold):
    """(good, output) of one start from RUN_DIR."""
    out_path = os.path.join(run_dir, ".stdout")
    env = x.env()
    env.pop("KESTRIX_NO_RETRACE_WAIT", None)
    env["HOME"] = run_dir
    with open(out_path, "wb") as out:
        proc = subprocess.Popen([os.path.join(run_dir, "kestrix")], cwd=run_dir, env=env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        deadline = time.time() + timeout
        good = False
        while time.time() < deadline:
            with open(out_path, "rb") as f:
                text = f.read().decode("latin-1")
            if STARTED in text:
                good = True
                # Keep it racing for a while, so that the others start
                # beside games that draw and load the X server.
                time.sleep(hold)
                break
            if proc.poll() is not None:
                break
            time.sleep(0.02)
        if proc.poll() is None:
            # SIGTERM, not SIGKILL: a killed game leaves its 8 MB shared
            # memory image behind.
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                good = False
        proc.wait()
    with open(out_path, "rb") as f:
        text = f.read().decode("latin-1")
    return good, "exit code %s\n%s" % (proc.returncode, text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--starts", type=int, default=500)
    ap.add_argument("--side-by-side", type=int, default=9)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--hold", type=float, default=1.0, help="seconds each good start keeps running")
    args = ap.parse_args()

    lock = threading.Lock()
    state = {"left": args.starts, "done": 0, "failed": 0}
    failures = []

    def worker(x):
        run_dir = fresh_run_dir()
        try:
            while True:
                with lock:
                    if state["left"] == 0:
                        return
                    state["left"] -= 1
                good, text = one_start(x, run_dir, args.timeout, args.hold)
                with lock:
                    state["done"] += 1
                    if not good:
                        state["failed"] += 1
                        failures.append(text)
        finally:
            shutil.rmtree(os.path.dirname(run_dir), ignore_errors=True)

    t0 = time.time()
    with Xvfb() as x:
        threads = [threading.Thread(target=worker, args=(x,)) for _ in range(args.side_by_side)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    for text in failures:
        print("--- failed start:\n" + text)
    print("%d starts, %d side by side, %d failed, %.0f s" %
          (state["done"], args.side_by_side, state["failed"], time.time() - t0))
    return 1 if state["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
