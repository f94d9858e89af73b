#!/usr/bin/env bash
# The end-to-end suites run again and again on a loaded machine, to show
# that they hold there: two busy loops per CPU of the set given run beside
# them all along, and each case's failures are counted across the runs.
#   loaded_runs.sh BUILD [RUNS] [CPUS]
# BUILD is a configured and built tree (build, build-asan), RUNS the number
# of runs (10), CPUS a CPU list as taskset takes it (every CPU this shell
# may use); the loops, ctest and so every case run on those CPUs alone.
# ctest runs as many cases at once as scripts/test.sh does on that many
# CPUs. Each run's output is kept in BUILD/loaded-runs/run-N.log. Prints
# one line per case that failed, with how often, and a total; exits
# non-zero when any case failed.
set -euo pipefail

build=$(cd "${1:?usage: loaded_runs.sh BUILD [RUNS] [CPUS]}" && pwd)
runs=${2:-10}
cpus=${3:-$(taskset -cp $$ | sed 's/.*: //')}
suites='^(desktop_e2e|dock_e2e|terminal_e2e|wayland|install|memcheck)\.'

count=$(taskset -c "$cpus" nproc)
# As many cases at once as scripts/test.sh runs there: one a CPU.
jobs=$count

results=$build/loaded-runs
rm -rf "$results"
mkdir -p "$results"
: >"$results/failures"
# The cases' temporary files go to a directory of this run's own, which
# the Wayland cases' compositor user must be able to pass through.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarnopicker-loaded.XXXXXX")
chmod 711 "$scratch"

loops=()
stop_loops() {
    [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_loops EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((i = 0; i < 2 * count; i++)); do
    taskset -c "$cpus" bash -c 'while :; do :; done' &
    loops+=($!)
done

cases=0
for ((run = 1; run <= runs; run++)); do
    rm -f "$build/Testing/Temporary/LastTestsFailed.log"
    TMPDIR=$scratch taskset -c "$cpus" ctest --test-dir "$build" -R "$suites" --parallel "$jobs" \
        --timeout 120 --output-on-failure >"$results/run-$run.log" 2>&1 || true
    ran=$(sed -n 's/^.*tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p' "$results/run-$run.log")
    [ -n "$ran" ] || {
        echo "loaded_runs.sh: run $run ran no case; see $results/run-$run.log" >&2
        exit 1
    }
    cases=$((cases + ran))
    failed=$(cut -d: -f2 "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd' ' || true)
    echo "run $run of $runs: $ran cases, failed: ${failed:-none}"
    cut -d: -f2 "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null >>"$results/failures" || true
done

failures=$(wc -l <"$results/failures")
if [ "$failures" -gt 0 ]; then
    sort "$results/failures" | uniq -c | sort -rn
fi
echo "$runs runs on CPUs $cpus ($((2 * count)) busy loops, $jobs cases at once): $cases cases, $failures failures"
[ "$failures" -eq 0 ]
