#!/usr/bin/env bash
# Runs the terminal benchmark for a 20-line and a 1,000,000-line file:
#   run_bench.sh BUILD-DIR [RUNS]
# Build BUILD-DIR with -DCMAKE_BUILD_TYPE=Release for figures worth quoting.
set -eu
build=$1
runs=${2:-11}
bench=$(find "$build" -name terminal_bench -type f -perm -u+x | head -n1)
picker=$(find "$build" -name Zarnopicker -type f -perm -u+x | head -n1)
sim=$(find "$build" -name Zarnopicker-sim -type f -perm -u+x | head -n1)
[ -n "$bench" ] && [ -n "$picker" ] && [ -n "$sim" ] || { echo "build terminal_bench, Zarnopicker and Zarnopicker-sim first" >&2; exit 2; }
for lines in 20 1000000; do
    "$bench" --picker "$picker" --sim "$sim" --lines "$lines" --runs "$runs"
done
