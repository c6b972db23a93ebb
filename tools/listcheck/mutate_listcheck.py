#!/usr/bin/env python3
"""Runs thousands of mutated list files through the sanitized listcheck.

Every run must end with exit code 0 (a good file) or 1 (a reported error),
within a few seconds, and without any AddressSanitizer or
UndefinedBehaviorSanitizer report.

usage: mutate_listcheck.py LISTCHECK_ASAN [COUNT] [SEED]
"""

import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile
import time

LEVEL_BANK = b""";;; 
;;; Do not manually edit this file unless you know what
;;; you are doing!
;;; 
(LevelList 
  (LevelNode
   (name "Oval \\"One\\"")
   (width 640)
   (height 480)
   (best_time 12345)
   (best_player "Ann\\\\Bee\\tC\\nD")
   (palette_name "pal1.pal")
   (TrackList (TrackNode (x 1.500000) (y -2.000000) (angle 0.05) (checkpoint #t)) (TrackNode (x -7) (y 3.) (checkpoint #f)) )
   (HillList (HillNode (x 3) (y 4) (width 1.0) (height 50)) )
   )

)
"""

OPTIONS = b"""(perm_screen_mode    0)
(perm_volume         255)
(perm_mouse_slowness 2)
(perm_number_of_cars 3)
(perm_selected_level "Oval")
(key_1_forwards_a 58) ; comment
(key_2_right 80)\r
"""

TRICKY = b"""(a;b#c"d -x #true #x 12abc .5 -0.5 3. 0.000001 2147483647 -2147483648)
"multi
line" ; last comment without line feed"""

SEEDS = [LEVEL_BANK, OPTIONS, TRICKY]

# Pieces that reach the reader's edges when spliced in.
FRAGMENTS = [
    b"(", b")", b"\"", b"\\", b"#", b"#t", b"#f", b"-", b".", b";", b"\n",
    b"\r\n", b"\t", b"\x00", b"\xff", b"9", b"2147483648", b"-2147483649",
    b"99999999999999999999999", b"0." + b"7" * 40, b"1" * 400 + b".5",
    b"\\q", b"\\n", b"\"\\", b"()", b"(())", b"(" * 600, b")" * 50,
    b";" + b"c" * 3000 + b"\n", b"a" * 1200, b"\"" + b"s" * 1200 + b"\"",
    b"\"" + b"\\\"" * 600 + b"\"", b"x" * 999, b"\"" + b"y" * 999 + b"\"",
]


def mutate(rng, data):
    data = bytearray(data)
    for _ in range(rng.randint(1, 6)):
        op = rng.randrange(7)
        pos = rng.randint(0, len(data))
        if op == 0 and data:  # flip a byte
            i = rng.randrange(len(data))
            data[i] = rng.randrange(256)
        elif op == 1:  # insert a fragment
            data[pos:pos] = rng.choice(FRAGMENTS)
        elif op == 2 and data:  # delete a range
            end = min(len(data), pos + rng.randint(1, 40))
            del data[pos:end]
        elif op == 3 and data:  # duplicate a range
            end = min(len(data), pos + rng.randint(1, 80))
            data[pos:pos] = data[pos:end] * rng.randint(1, 4)
        elif op == 4:  # truncate
            del data[pos:]
        elif op == 5:  # random bytes
            data[pos:pos] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        else:  # a printable character from the syntax
            data[pos:pos] = bytes([rng.choice(b'()"\\#-.;0123456789aztf \n')])
    return bytes(data)


def run_one(binary, path, mode):
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0:exitcode=99"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1:exitcode=98"
    args = [binary] + mode + [path]
    try:
        p = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, timeout=20)
    except subprocess.TimeoutExpired:
        return "hang", None
    err = p.stderr.decode("latin-1")
    if p.returncode not in (0, 1):
        return "exit code %d\n%s" % (p.returncode, err[-3000:]), p.returncode
    if "Sanitizer" in err or "runtime error" in err:
        return "sanitizer report\n" + err[-3000:], p.returncode
    return None, p.returncode


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("LISTCHECK_MUTATIONS", "8000"))
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20240101
    rng = random.Random(seed)
    modes = [[], ["-outer"], ["-plain"], ["-outer", "-plain"]]
    started = time.time()
    failures = []
    accepted = 0
    with tempfile.TemporaryDirectory() as tmp:
        jobs = []
        for i in range(count):
            data = SEEDS[i % len(SEEDS)] if i < len(SEEDS) else mutate(rng, rng.choice(SEEDS))
            path = os.path.join(tmp, "case%05d.lst" % i)
            with open(path, "wb") as f:
                f.write(data)
            jobs.append((path, modes[i % len(modes)]))
        # As many as ctest gives the test (tools/listcheck/CMakeLists.txt).
        workers = min(4, max(2, os.cpu_count() or 2))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = pool.map(lambda j: (j, run_one(binary, j[0], j[1])), jobs)
            for (path, mode), (problem, code) in results:
                accepted += code == 0
                if problem:
                    with open(path, "rb") as f:
                        failures.append((path, mode, f.read(), problem))
    for path, mode, data, problem in failures[:5]:
        print("FAILED:", os.path.basename(path), " ".join(mode), "input", repr(data[:400]))
        print(problem)
    print("%d files, %d accepted, %d failures, %.1f s" % (count, accepted, len(failures), time.time() - started))
    # A run that accepts nothing, or everything, has stopped testing the reader.
    if not 0 < accepted < count:
        print("FAILED: the mutations no longer mix good and bad files")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
