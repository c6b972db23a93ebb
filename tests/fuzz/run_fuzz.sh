#!/bin/sh
# Fuzzes one target (or all, one after the other) for a given time.
#
#   tests/fuzz/run_fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is one of the names under tests/fuzz/corpus/ or "all". The corpus in
# the repository is read as seeds and never written: new inputs go to
# build/tests/fuzz/found/TARGET/, findings (crash-*, timeout-*, oom-*) to
# build/tests/fuzz/findings/TARGET/. BUILD=dir picks another build tree;
# the fuzz tree is built first when it is missing. Runs at nice 10.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${BUILD:-$source_dir/build}

if [ $# -lt 2 ]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    echo "targets: $(ls "$here/corpus" | tr '\n' ' ')"
    exit 2
fi
target=$1
seconds=$2
shift 2

if [ "$target" = all ]; then
    for t in $(ls "$here/corpus"); do "$0" "$t" "$seconds" "$@"; done
    exit 0
fi
if [ ! -d "$here/corpus/$target" ]; then
    echo "no such target: $target (targets: $(ls "$here/corpus" | tr '\n' ' '))" >&2
    exit 2
fi

program=$build/tests/fuzz/clang/fuzz_$target
if [ ! -x "$program" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --target fuzz_tree -j8
fi
found=$build/tests/fuzz/found/$target
findings=$build/tests/fuzz/findings/$target
mkdir -p "$found" "$findings"
cd "$findings"
exec nice -n 10 "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@" "$found" "$here/corpus/$target"
