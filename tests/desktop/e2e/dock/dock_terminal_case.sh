#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../../support disable=SC2119
# One end-to-end case of the dock while the picker runs on the terminal
# screen, with no display: the terminal cases' harness (a tmux pane) and
# a private session bus, reached with the README's command lines.
#   dock_terminal_case.sh CASE
# These cases need neither start_bus's address nor the name that
# wait_new_name skips, and leave both out.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../support/tmux_session.sh
. "$here/../../../support/tmux_session.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"

# shellcheck source=dock_lines.sh
. "$here/dock_lines.sh"

case_quit() {
    start_picker "$fruit"
    wait_screen apple
    name=$(wait_new_name)
    expect_empty_reply quit_line "$name"
    finish_picker
    expect_output ''
}

case_to_front_iconified() {
    start_picker "$fruit" TEXT
    wait_screen apple
    name=$(wait_new_name)
    keys M-i
    wait_screen_gone apple
    expect_empty_reply to_front_line "$name"
    wait_screen apple
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
}

# A dock message that comes while the About requester is open waits for it.
case_waits_for_about() {
    start_picker "$fruit"
    wait_screen apple
    name=$(wait_new_name)
    keys M-?
    wait_screen "[ Continue ]"
    watch_calls
    expect_empty_reply quit_line "$name" &
    local sender=$!
    wait_call ActivateAction
    # That the quit is not taken shows only once the picker has had the
    # time to take it.
    sleep 1
    [ -e "$SESSION_DIR/done" ] && fail "the quit was taken while the requester was open"
    screen_text | grep -qF "[ Continue ]" || fail "the requester went away by itself"
    keys Enter
    wait "$sender" || fail "the quit message got no reply"
    finish_picker
    expect_output ''
}

# A bus whose daemon is stopped is no bus on the terminal either.
case_stopped_bus() {
    kill -STOP "$BUS_PID"
    PICKER_LIMIT=30
    start_picker "$fruit" TEXT
    wait_screen apple
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
}

run_case "${1:-}" start_bus
