#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../support
# One case of the screens a user names on sway with two outputs (a
# headless sway, and a second output made with create_output): the
# completion offers their names as sway gives them, the picker accepts
# each, and the README's recipe names the focused output, where sway opens
# the window.
#   screens_sway_case.sh CASE
# Needs: ZP_PICKER (the Zarnopicker executable), ZP_COMPLETION (the completion file).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../wayland/sway_session.sh
. "$here/../wayland/sway_session.sh"
# shellcheck source=screens.sh
. "$here/screens.sh"

app_id=org.zarnopicker.Zarnopicker

two_outputs() {
    start_session plain
    swaymsg create_output >/dev/null || fail "sway made no second output"
    local outputs
    outputs=$(swaymsg -p -t get_outputs | grep -c '^Output ')
    [ "$outputs" = 2 ] || fail "sway has $outputs outputs"
}

# The output of the workspace that shows the picker's window.
window_output() {
    swaymsg -p -t get_workspaces | awk -v id="$app_id" '
        /^  Output: / { output = $2 }
        /^  Representation: / && index($0, id) { print output }'
}

case_completion_names_open() {
    local offered screen
    offered=$(completed_screens)
    [ "$offered" = "HEADLESS-1 HEADLESS-2 Terminal Workbench" ] || fail "the completion offers \"$offered\""
    for screen in HEADLESS-1 HEADLESS-2; do
        start_picker "$fruit" TEXT PUBSCREEN "$screen"
        wait_window "$app_id"
        keys -k Return
        finish_picker
        expect_output 'apple\n'
    done
}

case_recipe_focused_output() {
    local output shown
    for output in HEADLESS-2 HEADLESS-1; do
        swaymsg focus output "$output" >/dev/null || fail "sway could not focus $output"
        start_recipe 2
        wait_window "$app_id"
        expect_arguments "list.txt TEXT PUBSCREEN $output"
        shown=$(window_output)
        [ "$shown" = "$output" ] || fail "the window is on \"$shown\", not $output"
        keys -k Escape
        finish_picker
        expect_output '\n'
    done
}

run_case "${1:-}" two_outputs
