#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../support
# One end-to-end case of the shipped picker on a Wayland display and no
# X display:
#   wayland_case.sh CASE
# Each case starts its own headless compositor, runs Zarnopicker on a
# small file, types on it and checks standard output byte for byte, the
# exit status 0, an empty standard error and the window's app id.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sway_session.sh
. "$here/sway_session.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"

# The compositor knows the picker's window by the desktop entry's name.
app_id=org.zarnopicker.Zarnopicker

case_down_return_text() {
    start_picker "$fruit" TEXT
    wait_window "$app_id"
    keys -k Down -s 300 -k Return
    finish_picker
    expect_output 'banana\n'
}

fruit_lines() {
    cat "$fruit"
}

case_pipe_end_return() {
    start_picker_fed fruit_lines /dev/stdin
    wait_window "$app_id"
    keys -k End -s 300 -k Return
    finish_picker
    expect_output '4\n'
}

case_escape() {
    start_picker "$fruit" TEXT
    wait_window "$app_id"
    keys -k Escape
    finish_picker
    expect_output ''
}

# Return and Enter press the control that has the focus: after a Tab the
# Cancel button, after a second Tab the list again.
case_return_presses_focused() {
    local keys expected
    while IFS='|' read -r keys expected; do
        start_picker "$fruit"
        wait_window "$app_id"
        # shellcheck disable=SC2086 # the keys as wtype's options
        keys $keys
        finish_picker
        expect_output "$expected"
    done <<'EOF'
-k Tab -s 300 -k Return|
-k Tab -s 300 -k KP_Enter|
-k Tab -s 300 -k Tab -s 300 -k Down -s 300 -k Return|2\n
EOF
}

case_cancel_mnemonic() {
    start_picker "$fruit"
    wait_window "$app_id"
    keys -M alt -k c -m alt
    finish_picker
    expect_output ''
}

run_case "${1:-}" start_session
