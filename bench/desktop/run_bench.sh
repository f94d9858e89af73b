#!/usr/bin/env bash
# Runs the window benchmark on a private desktop (Xvfb with openbox):
#   run_bench.sh BUILD-DIR [RUNS]
# for a 20-line and a 1,000,000-line file. Build BUILD-DIR with
# -DCMAKE_BUILD_TYPE=Release for figures worth quoting.
set -eu
build=$1
runs=${2:-11}
bench=$(find "$build" -name window_bench -type f -perm -u+x | head -n1)
bare=$(find "$build" -name bare_list -type f -perm -u+x | head -n1)
picker=$(find "$build" -name Zarnopicker -type f -perm -u+x | head -n1)
[ -n "$bench" ] && [ -n "$bare" ] && [ -n "$picker" ] || { echo "build window_bench, bare_list and Zarnopicker first" >&2; exit 2; }

dir=$(mktemp -d)
exec 5>"$dir/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 5>&-
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
while [ ! -s "$dir/display" ]; do sleep 0.1; done
export DISPLAY=":$(head -n1 "$dir/display")"
openbox >/dev/null 2>&1 &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

for lines in 20 1000000; do
    "$bench" --picker "$picker" --bare "$bare" --lines "$lines" --runs "$runs"
done

views=$(find "$build" -name list_view_bench -type f -perm -u+x | head -n1)
[ -n "$views" ] && "$views" 1000000 "$runs"
