#!/usr/bin/env bash
# One case of the README's script idiom: the two sh blocks of "Calling it
# from a script" (the number form, then the TEXT form), taken from the
# README as a reader would copy them and run on the simulated system.
#   readme_idiom_case.sh CASE
# Needs: ZP_SIM (the Zarnopicker-sim executable).
set -u
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=sim_on_path.sh
. "$here/sim_on_path.sh" zp-readme
mkdir "$dir/work"

# shellcheck source=../support/readme_blocks.sh
. "$here/../support/readme_blocks.sh"
readme_block "Calling it from a script" 1 >"$dir/number-form.sh"
readme_block "Calling it from a script" 2 >"$dir/text-form.sh"
for form in number-form text-form; do
    grep -q Zarnopicker "$dir/$form.sh" || fail "the README has no $form block in \"Calling it from a script\""
done

# run FORM WAKES [LINES]: the block in a folder that holds list.txt with
# those lines (none: no list.txt), the user playing the wake lines.
run() {
    local form=$1 wakes=$2
    rm -f "$dir/work/list.txt"
    [ $# -ge 3 ] && printf '%b' "$3" >"$dir/work/list.txt"
    printf '%b' "$wakes" >"$dir/user.scn"
    (cd "$dir/work" && ZARNOPICKER_SCENARIO="$dir/user.scn" PATH="$dir/bin:$PATH" \
        sh "$dir/$form.sh" >"$dir/stdout" 2>"$dir/stderr")
    echo $? >"$dir/status"
}

fruit='apple\nbanana\nZarnopicker ERROR: a fruit\n'

case_number_pick() {
    run number-form 'wake select 1\n' "$fruit"
    expect 0 'picked: banana\n' ''
}

case_number_cancel() {
    run number-form 'wake gadget 1\n' "$fruit"
    expect 0 'cancelled\n' ''
}

case_number_missing_file() {
    run number-form ''
    expect 1 '' "failed: Zarnopicker ERROR: Can't open file list.txt\n"
}

case_number_error_lookalike() {
    run number-form 'wake select 2\n' "$fruit"
    expect 0 'picked: Zarnopicker ERROR: a fruit\n' ''
}

case_text_pick() {
    run text-form 'wake select 0\n' "$fruit"
    expect 0 'picked: apple\n' ''
}

case_text_cancel() {
    run text-form 'wake close\n' "$fruit"
    expect 0 'cancelled\n' ''
}

case_text_missing_file() {
    run text-form ''
    expect 1 '' "failed: Zarnopicker ERROR: Can't open file list.txt\n"
}

# The caveat the README states: such a line reads as an error.
case_text_error_lookalike() {
    run text-form 'wake select 2\n' "$fruit"
    expect 1 '' 'failed: Zarnopicker ERROR: a fruit\n'
}

run_case "${1:-}"
