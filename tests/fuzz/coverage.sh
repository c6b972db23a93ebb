#!/bin/sh
# Line and region coverage of the game's own code by a target's corpus.
#
#   tests/fuzz/coverage.sh TARGET [CORPUS_DIR...]
#
# Builds the fuzz tree once more with clang's source coverage (in
# build/tests/fuzz/coverage/), replays the target's corpus in the repository
# and any further directories (such as build/tests/fuzz/found/TARGET) and
# prints llvm-cov's report of the game's files the target links (the tests'
# own files left out). BUILD=dir picks another build tree.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${BUILD:-$source_dir/build}

if [ $# -lt 1 ] || [ ! -d "$here/corpus/$1" ]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    echo "targets: $(ls "$here/corpus" | tr '\n' ' ')"
    exit 2
fi
target=$1
shift
tree=$build/tests/fuzz/coverage
if [ ! -f "$tree/CMakeCache.txt" ]; then
    cmake -S "$here/clang" -B "$tree" -DCMAKE_CXX_COMPILER="$(command -v clang++-14 || command -v clang++)" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIX_SOURCE_DIR="$source_dir" -DFUZZ_SOURCE_COVERAGE=ON >/dev/null
fi
nice -n 10 cmake --build "$tree" --target "fuzz_$target" -j8 >/dev/null
profiles=$tree/profiles/$target
rm -rf "$profiles"
mkdir -p "$profiles"
# %m: every input's process merges its counts into the same file.
LLVM_PROFILE_FILE="$profiles/%m.profraw" nice -n 10 "$tree/fuzz_$target" -runs=0 -timeout=20 \
    -artifact_prefix="$profiles/" "$here/corpus/$target" "$@" >"$profiles/replay.log" 2>&1
llvm-profdata merge -o "$profiles/merged.profdata" "$profiles"/*.profraw
llvm-cov report "$tree/fuzz_$target" -instr-profile="$profiles/merged.profdata" -ignore-filename-regex='/tests/'
