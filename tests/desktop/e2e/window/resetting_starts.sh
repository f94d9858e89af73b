#!/usr/bin/env bash
# Starts under load on a display that resets: a stress run, not part of
# the suite (it takes the whole machine for a minute or two).
#   resetting_starts.sh PICKER [COUNT]
# Runs xvfb-run as it comes (an X server that resets whenever its last
# client leaves, no window manager) with two busy loops per core beside
# it, and starts the picker COUNT times (200 by default), one after
# another. Each start must open its window, which xdotool finds and
# closes, and end with status 0 and nothing printed. It prints how many
# of the starts did, and fails unless all did.
set -u
picker=${1:?usage: resetting_starts.sh PICKER [COUNT]}
count=${2:-200}
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || {
        echo "$tool is not installed" >&2
        exit 2
    }
done
picker=$(realpath "$picker")
dir=$(mktemp -d "${TMPDIR:-/tmp}/zp-resetting.XXXXXX")
busy=()
stop() {
    [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT

for ((i = 0; i < 2 * $(nproc); i++)); do
    (while :; do :; done) &
    busy+=($!)
done

printf 'apple\nbanana\ncherry\n' >"$dir/list"
mkdir -m 700 "$dir/runtime"
cat >"$dir/starts.sh" <<'STARTS'
# One start after another on the display xvfb-run gives; what each did
# goes to the results file, a line each.
picker=$1 count=$2 dir=$3
for ((start = 1; start <= count; start++)); do
    timeout 60 "$picker" "$dir/list" >"$dir/stdout" 2>"$dir/stderr" &
    pid=$!
    window=
    while [ -z "$window" ] && kill -0 "$pid" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --name '^Zarnopicker$' 2>/dev/null | head -n1)
    done
    [ -n "$window" ] && xdotool windowclose "$window" 2>/dev/null
    wait "$pid"
    status=$?
    if [ -n "$window" ] && [ "$status" = 0 ] && [ ! -s "$dir/stdout" ] && [ ! -s "$dir/stderr" ]; then
        echo opened
    else
        echo "start $start: window ${window:-none}, status $status, printed \"$(cat "$dir/stdout")\"," \
            "on stderr \"$(head -c 200 "$dir/stderr")\""
    fi
done >"$dir/results"
STARTS
(ulimit -c 0 && XDG_RUNTIME_DIR=$dir/runtime xvfb-run -a bash "$dir/starts.sh" "$picker" "$count" "$dir")
opened=$(grep -cx opened "$dir/results")
grep -vx opened "$dir/results"
echo "$opened of $count starts opened their window"
[ "$opened" = "$count" ]
