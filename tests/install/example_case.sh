#!/usr/bin/env bash
# One case of examples/pick-line.sh, run on the simulated system: a
# Zarnopicker on PATH that is Zarnopicker-sim, with a scenario playing the
# user.
#   example_case.sh CASE
# Needs: ZP_SIM (the Zarnopicker-sim executable), ZP_EXAMPLE (the script).
set -u
# shellcheck source=sim_on_path.sh
. "$(dirname "$0")/sim_on_path.sh" zp-example
[ -r "${ZP_EXAMPLE:-}" ] || fail "ZP_EXAMPLE does not name the example script"

# An empty line and a line that reads like an error are entries like any other.
printf 'apple\n\nZarnopicker ERROR: looks like one\ncherry\n' >"$dir/list.txt"

# Runs the example with a scenario of the given wake lines (none: the
# scenario is empty) and keeps its streams and status.
run_example() {
    local wakes=$1
    shift
    printf '%b' "$wakes" >"$dir/user.scn"
    ZARNOPICKER_SCENARIO="$dir/user.scn" PATH="$dir/bin:$PATH" \
        sh "$ZP_EXAMPLE" "$@" >"$dir/stdout" 2>"$dir/stderr"
    echo $? >"$dir/status"
}

case_pick() {
    run_example 'wake select 3\n' "$dir/list.txt"
    expect 0 'cherry\n' ''
}

case_pick_with_keywords() {
    run_example 'wake select 0\n' "$dir/list.txt" TITLE "Fruit bowl" WIDTH 300
    expect 0 'apple\n' ''
}

case_pick_empty_line() {
    run_example 'wake select 1\n' "$dir/list.txt"
    expect 0 '\n' ''
}

case_pick_error_lookalike() {
    run_example 'wake select 2\n' "$dir/list.txt"
    expect 0 'Zarnopicker ERROR: looks like one\n' ''
}

case_cancel() {
    run_example 'wake gadget 1\n' "$dir/list.txt"
    expect 1 '' ''
}

case_escape() {
    run_example 'wake rawkey 0x45 ; rawkey 0xC5\n' "$dir/list.txt"
    expect 1 '' ''
}

case_missing_file() {
    run_example '' "$dir/absent.txt"
    expect 2 '' "Zarnopicker ERROR: Can't open file $dir/absent.txt\n"
}

case_unknown_screen() {
    run_example '' "$dir/list.txt" PUBSCREEN "No such screen"
    expect 2 '' "Zarnopicker ERROR: Can't open main window\n"
}

# The pick is printed, and then the line of a failure at the end.
case_error_after_pick() {
    run_example 'fail unregister\nwake select 0\n' "$dir/list.txt"
    expect 2 '' "1\\nZarnopicker ERROR: Can't unregister your application id=1\\n"
}

case_no_file_named() {
    run_example ''
    expect 2 '' 'usage: pick-line.sh FILE [KEYWORD...]\n'
}

run_case "${1:-}"
