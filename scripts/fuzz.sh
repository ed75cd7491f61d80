#!/usr/bin/env bash
# Runs a long fuzzing campaign on one libFuzzer target, then keeps what it found.
# Usage: scripts/fuzz.sh TARGET MINUTES      (TARGET: a folder name of tests/fixtures/fuzz)
#
# Builds the sanitizer tree build-ci as `CI=true ./test` does. The campaign's own corpus,
# build-ci/fuzz/corpus-TARGET, carries over from one run to the next (the CI fuzz test grows
# the same folder). At the end the inputs that reach coverage the kept ones do not are
# merged into tests/fixtures/fuzz/TARGET/ (a small covering set): commit them,
# and the replay test runs them on every build. A finding stops the run and leaves its input
# as build-ci/fuzz/crash-*; give it a name that says what it found, keep it in the same folder.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh TARGET MINUTES"
target=${1:?$usage}
minutes=${2:?$usage}
case "$minutes" in
    '' | *[!0-9]*)
        echo "$usage" >&2
        exit 2
        ;;
esac

scripts/install-deps.sh ci
CC=clang CXX=clang++ cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLBY_WERROR=ON \
    -DQUILLBY_SANITIZE=ON -DQUILLBY_BUILD_FUZZ=ON -DQUILLBY_CHECK_FORMAT=ON >/dev/null
cmake --build build-ci --target "fuzz_$target"

fuzzer=build-ci/fuzz/fuzz_$target
kept=tests/fixtures/fuzz/$target
corpus=build-ci/fuzz/corpus-$target
mkdir -p "$kept" "$corpus"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

before=$(find "$kept" -type f | wc -l)
# The corpus folder comes first: libFuzzer adds to it and leaves the others untouched.
"$fuzzer" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix=build-ci/fuzz/ "$corpus" "$kept" tests/fixtures/ini
# Edges only, no hit counts, and a greedy set cover: a few dozen small files, not thousands.
"$fuzzer" -set_cover_merge=1 -use_counters=0 -max_len=4096 "$kept" "$corpus" 2>/dev/null
after=$(find "$kept" -type f | wc -l)
echo "fuzz.sh: $((after - before)) new inputs kept in $kept"
