#!/usr/bin/env bash
# The main job: builds Zarnopicker and lets you pick a line of the sample
# file, then shows what the command printed. The window opens on your
# desktop; without a reachable desktop display it is drawn in this
# terminal instead.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/setup.sh"
# The optimised build that the README installs from, apart from the
# test command's debug builds, and without the tests and their tools.
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-release" --parallel "$jobs" --target Zarnopicker >/dev/null

picker="$root/build-release/src/platform/desktop/Zarnopicker"
echo "\$ choice=\$(Zarnopicker examples/fruit.txt TEXT)"
choice=$("$picker" "$root/examples/fruit.txt" TEXT)
if [[ -n "$choice" ]]; then
    echo "You picked: $choice"
else
    echo "You picked nothing."
fi
