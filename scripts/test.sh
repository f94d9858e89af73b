#!/usr/bin/env bash
# Builds Zarnopicker twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer), warnings as errors, and runs every test in
# both builds. Exits non-zero when anything fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/setup.sh"

status=0
run_configuration() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZP_WERROR=ON "$@" &&
        cmake --build "$root/$dir" --parallel "$jobs" &&
        ctest --test-dir "$root/$dir" --output-on-failure --parallel "$jobs" --timeout 120 ||
        status=1
}

run_configuration build
run_configuration build-asan -DZP_SANITIZE=ON

echo "== fuzzing the catalog reader"
bash "$root/tests/fuzz/run.sh" 20 || status=1

if [[ $status -ne 0 ]]; then
    echo "test.sh: FAILED" >&2
else
    echo "test.sh: all tests passed"
fi
exit $status
