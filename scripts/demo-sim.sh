#!/usr/bin/env bash
# Builds Zarnopicker-sim and lets a scripted user pick a line of the
# sample file, showing the command line and what the command prints.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/setup.sh"
# The demo's build, which needs none of the test tools.
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-release" --parallel "$jobs" --target Zarnopicker-sim >/dev/null

sim="$root/build-release/src/platform/sim/Zarnopicker-sim"
cd "$root"

show_run() {
    local scenario=$1
    shift
    echo "\$ ZARNOPICKER_SCENARIO=$scenario Zarnopicker $*"
    local status=0
    ZARNOPICKER_SCENARIO="$scenario" "$sim" "$@" || status=$?
    echo "(return code $status)"
    echo
}

echo "The file:"
cat -n examples/fruit.txt
echo
echo "The scripted user clicks the second line ($(grep -v '^#' examples/pick-second.scn | grep wake)):"
echo
show_run examples/pick-second.scn examples/fruit.txt
show_run examples/pick-second.scn examples/fruit.txt TEXT
echo "Pressing Cancel prints nothing:"
echo
show_run examples/cancel.scn examples/fruit.txt TEXT
