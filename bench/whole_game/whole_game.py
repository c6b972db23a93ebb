#!/usr/bin/env python3
"""The whole game under a private Xvfb, with the retrace wait on: how long a
start takes to reach the first race frame, and what share of one core the
game takes while it races ten cars (player 1 driven by the autopilot) at
70 Hz.

    python3 bench/whole_game/whole_game.py [--starts 10] [--runs 3] [--seconds 20] [--cpu N]

The program is build/bench/whole_game/bench_whole_game: the game's own
main() with ten cars, the autopilot and a note of its first race frame. It
runs from a private copy of build/run. A start is timed from just before the
program is started to the note, with the steps of the start the program
reports (when each began, how long it took) and its retrace waits; the share
is the process's CPU time (all its
threads, and the main thread alone) over --seconds of racing, begun 2 s after
the first frame, with the main thread's wake-ups (context switches) per
frame, and the share and wake-ups of each of the library's other threads.
--cpu pins the game to that core.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import BUILD_DIR, Xvfb, fresh_run_dir, remove_run_dir  # noqa: E402

PROGRAM = os.path.join(BUILD_DIR, "bench", "whole_game", "bench_whole_game")
NOTE = "first race frame at "
WAITS = "retrace waits before the first race frame: "
TICK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(path):
    """utime + stime of a /proc stat file, in clock ticks."""
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def switches(pid, tid=None):
    n = 0
    with open("/proc/%d/task/%d/status" % (pid, pid if tid is None else tid)) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                n += int(line.split()[1])
    return n


def other_threads(pid):
    """{thread id: (CPU ticks, switches)} of every thread but the main one."""
    out = {}
    for t in os.listdir("/proc/%d/task" % pid):
        tid = int(t)
        if tid != pid:
            try:
                out[tid] = (cpu_ticks("/proc/%d/task/%d/stat" % (pid, tid)), switches(pid, tid))
            except OSError:
                pass
    return out


class Game:
    def __init__(self, x, run_dir, cpu):
        self.out_path = os.path.join(run_dir, ".stdout")
        env = x.env()
        env.pop("KESTRIX_NO_RETRACE_WAIT", None)
        env["HOME"] = run_dir
        prefix = ["taskset", "-c", str(cpu)] if cpu is not None else []
        self.out = open(self.out_path, "wb")
        self.t0 = time.monotonic_ns()
        self.proc = subprocess.Popen(prefix + [os.path.join(run_dir, "bench_whole_game")], cwd=run_dir, env=env,
                                     stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("latin-1")

    def first_frame_ms(self, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            text = self.output()
            at = text.find(NOTE)
            if at >= 0 and "\n" in text[at:]:
                ns = int(text[at + len(NOTE):].split()[0])
                return (ns - self.t0) / 1e6
            if self.proc.poll() is not None:
                break
            time.sleep(0.005)
        raise RuntimeError("no first race frame:\n" + self.output())

    def steps(self):
        """[(step, began ms after the start, took ms)] in order, a step seen
        again numbered; and (retrace waits, ms waited) before the first frame."""
        out, seen, waits = [], {}, (0, 0.0)
        for line in self.output().splitlines():
            f = line.split()
            if len(f) == 4 and f[0] == "step":
                seen[f[1]] = seen.get(f[1], 0) + 1
                name = f[1] if seen[f[1]] == 1 else "%s #%d" % (f[1], seen[f[1]])
                out.append((name, (int(f[2]) - self.t0) / 1e6, (int(f[3]) - int(f[2])) / 1e6))
            elif line.startswith(WAITS):
                n, ns = line[len(WAITS):].replace(",", "").split()[:2]
                waits = (int(n), int(ns) / 1e6)
        return out, waits

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.out.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--starts", type=int, default=10)
    ap.add_argument("--runs", type=int, default=3, help="races whose CPU share is measured")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--cpu", type=int, default=None, help="pin the game to this core")
    args = ap.parse_args()
    if not os.path.exists(PROGRAM):
        sys.exit("no %s: build it first (make)" % PROGRAM)

    with Xvfb() as x:
        run_dir = fresh_run_dir()
        try:
            shutil.copy2(PROGRAM, run_dir)
            starts, steps, waits = [], {}, []
            for _ in range(args.starts):
                g = Game(x, run_dir, args.cpu)
                try:
                    starts.append(g.first_frame_ms())
                    found, w = g.steps()
                    for name, began, took in found:
                        steps.setdefault(name, []).append((began, took))
                    waits.append(w)
                finally:
                    g.stop()
            shares, main_shares, wakeups, others = [], [], [], []
            for _ in range(args.runs):
                g = Game(x, run_dir, args.cpu)
                try:
                    g.first_frame_ms()
                    time.sleep(2)
                    pid = g.proc.pid
                    stat, task = "/proc/%d/stat" % pid, "/proc/%d/task/%d/stat" % (pid, pid)
                    w0, c0, m0, s0 = time.monotonic(), cpu_ticks(stat), cpu_ticks(task), switches(pid)
                    t0 = other_threads(pid)
                    time.sleep(args.seconds)
                    w1, c1, m1, s1 = time.monotonic(), cpu_ticks(stat), cpu_ticks(task), switches(pid)
                    t1 = other_threads(pid)
                    wall = w1 - w0
                    # The library's threads, busiest first: share and wake-ups a second.
                    others.append(sorted(((100.0 * (t1[t][0] - t0[t][0]) / TICK / wall, (t1[t][1] - t0[t][1]) / wall)
                                          for t in t1 if t in t0), reverse=True))
                    shares.append(100.0 * (c1 - c0) / TICK / wall)
                    main_shares.append(100.0 * (m1 - m0) / TICK / wall)
                    wakeups.append((s1 - s0) / (wall * 70))
                finally:
                    g.stop()
        finally:
            remove_run_dir(run_dir)

    print("start to first race frame, %d starts: median %.0f ms (min %.0f, max %.0f)"
          % (len(starts), statistics.median(starts), min(starts), max(starts)))
    print("  of which %d retrace waits, median %.1f ms waiting" % (
        statistics.median(w[0] for w in waits), statistics.median(w[1] for w in waits)))
    print("  steps (medians, ms): began after the start, took")
    for name, times in sorted(steps.items(), key=lambda kv: statistics.median(t[0] for t in kv[1])):
        print("    %-24s %7.1f %7.1f" % (name, statistics.median(t[0] for t in times),
                                        statistics.median(t[1] for t in times)))
    print("racing ten cars at 70 Hz, %d runs of %.0f s: share of one core median %.1f %% (%s),"
          " main thread %.1f %%, main thread wake-ups per frame %.1f"
          % (len(shares), args.seconds, statistics.median(shares), ", ".join("%.1f" % s for s in shares),
             statistics.median(main_shares), statistics.median(wakeups)))
    for i in range(min(len(o) for o in others)):
        print("  other thread %d: share %.1f %%, wake-ups a second %.0f"
              % (i + 1, statistics.median(o[i][0] for o in others), statistics.median(o[i][1] for o in others)))


if __name__ == "__main__":
    main()
