#!/usr/bin/env python3
"""The game's processor use while an editor waits for the user: the real
program under a private Xvfb, entered through the main and editor menus,
with nothing pressed. Prints the share of one core the whole process used
over each interval: in the race, then idle in the hill editor and in the
track editor.

    python3 bench/editor_idle/editor_idle_cpu.py [--seconds 10]
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import GameRun, Xvfb, menu_over_view  # noqa: E402


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - c0) / (time.time() - t0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    with Xvfb() as x:
        run = GameRun(x)
        try:
            run.start()
            run.wait_window()
            # The keyboard goes to the window wherever the X pointer is: the
            # library puts it where the game's pointer was after an editor.
            x.xdotool("windowfocus", "--sync", run.window)
            time.sleep(2.0)
            print("race                %5.1f %% of a core" % share(run.proc.pid, args.seconds))
            for name, downs in (("hill editor", 0), ("track editor", 1)):
                run.open_main_menu()
                # The menus keep their rows selected: Home first.
                run.keys(*(["Home"] + ["Down"] * 3 + ["Return", "Home"] + ["Down"] * downs + ["Return"]))
                run.wait_for_screen(lambda s: not menu_over_view(s), "editor-idle")
                time.sleep(1.0)
                print("%-19s %5.1f %% of a core" % (name + ", idle", share(run.proc.pid, args.seconds)))
                run.key("Escape", hold=1.0)
                run.wait_for_screen(menu_over_view, "editor-idle")
                # The editor menu, then the main menu, closed: the race again.
                run.keys("Escape", "Escape")
                run.wait_for_screen(lambda s: not menu_over_view(s), "editor-idle")
        finally:
            run.cleanup()


if __name__ == "__main__":
    main()
