#!/usr/bin/env bash
# Builds Zarnopicker twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer), warnings as errors, and runs every test in
# both builds. Exits non-zero when anything fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/setup.sh" --tests

# Everything below runs with a temporary directory and a mark in the
# environment of its own, so that a file or a process that a test leaves
# behind is found, reported and fails the run.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zarnopicker-tests.XXXXXX")
# Run as root, the Wayland cases start their compositor as another user,
# which must pass through this directory to reach its own.
chmod 711 "$scratch"
export TMPDIR=$scratch ZP_TEST_RUN=$scratch

# The processes other than this script whose environment holds the mark.
# A process may end while it is looked at; it is then no longer left.
marked_processes() {
    local dir pid entry
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [[ $pid == "$$" ]] && continue
        { while IFS= read -r -d '' entry; do
            if [[ $entry == "ZP_TEST_RUN=$scratch" ]]; then
                echo "$pid"
                break
            fi
        done <"$dir/environ"; } 2>/dev/null || true
    done
}

check_leftovers() {
    local files processes pid
    sleep 1
    files=$(find "$scratch" -mindepth 1 -maxdepth 1)
    processes=$(marked_processes)
    if [[ -n $files ]]; then
        echo "test.sh: the tests left these in the temporary directory:" >&2
        echo "$files" >&2
        status=1
    fi
    if [[ -n $processes ]]; then
        echo "test.sh: the tests left these processes running:" >&2
        for pid in $processes; do
            echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        done
        # shellcheck disable=SC2086
        kill $processes 2>/dev/null || true
        status=1
    fi
    rm -rf "$scratch"
}

status=0
run_configuration() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DZP_WERROR=ON "$@" &&
        cmake --build "$root/$dir" --parallel "$jobs" &&
        ctest --test-dir "$root/$dir" --output-on-failure --parallel "$jobs" --timeout 120 ||
        status=1
}

# The plain build compiles the benchmarks too, so that they keep building.
run_configuration build -DZP_BENCH=ON
run_configuration build-asan -DZP_SANITIZE=ON

echo "== fuzzing the catalog reader"
bash "$root/tests/system/fuzz/run.sh" 20 || status=1

check_leftovers

if [[ $status -ne 0 ]]; then
    echo "test.sh: FAILED" >&2
else
    echo "test.sh: all tests passed"
fi
exit $status
