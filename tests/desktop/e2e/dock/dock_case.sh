#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../../support
# One end-to-end case of the dock over the session bus:
#   dock_case.sh CASE
# Each case starts its own desktop (the desktop cases' harness) and, where
# it needs one, a private session bus; other programs reach the picker
# with the command lines the README gives, and the case checks what the
# picker printed, byte for byte, its exit status 0 and an empty standard
# error.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../support/x_session.sh
. "$here/../../../support/x_session.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"
[ -x "${ZP_SNAPSHOT:-}" ] || fail "ZP_SNAPSHOT does not name window_snapshot"

# shellcheck source=dock_lines.sh
. "$here/dock_lines.sh"

# A call that must be refused with the error named.
expect_error() {
    local error=$1 answer
    shift
    answer=$("$@" 2>&1) && fail "$* was accepted: $answer"
    grep -qF "$error" <<<"$answer" || fail "$* failed otherwise than with $error: $answer"
}

still_running() {
    kill -0 "$PICKER_PID" 2>/dev/null || fail "the picker ended: $(cat "$SESSION_DIR/stdout")"
}

case_quit_line() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    name=$(wait_new_name)
    expect_empty_reply quit_line "$name"
    finish_picker
    expect_output ''
}

case_to_front_iconified() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    name=$(wait_new_name)
    xdotool key ctrl+i
    wait_gone Zarnopicker
    expect_empty_reply to_front_line "$name"
    w=$(wait_window Zarnopicker)
    click_entry "$w" 2
    finish_picker
    expect_output '2\n'
}

# A window another client unmapped or minimised comes back on "to front".
to_front_after() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    name=$(wait_new_name)
    xdotool "$1" "$w"
    wait_gone Zarnopicker
    expect_empty_reply to_front_line "$name"
    w=$(wait_window Zarnopicker)
    click_entry "$w" 3
    finish_picker
    expect_output '3\n'
}

case_to_front_unmapped() {
    to_front_after windowunmap
}

case_to_front_minimised() {
    to_front_after windowminimize
}

# Two pickers have names of their own; bringing the first to the front
# activates its window over the second's, and each ends by its own quit.
case_two_pickers() {
    start_picker "$fruit" TITLE First
    first_job=$PICKER_PID
    first=$(wait_window First)
    first_name=$(wait_new_name)
    ( timeout "$PICKER_LIMIT" "$ZP_PICKER" "$fruit" TITLE Second >"$SESSION_DIR/second.out" 2>&1 ) &
    second_job=$!
    wait_window Second >/dev/null
    second_name=$(wait_new_name "$first_name")
    expect_empty_reply to_front_line "$first_name"
    wait_for active "$first" || fail "to front did not activate the first picker's window"
    message_line "$second_name" 101 >/dev/null || fail "force quit was not replied"
    wait "$second_job" || fail "the second picker ended with status $?"
    [ -s "$SESSION_DIR/second.out" ] && fail "the second picker wrote: $(cat "$SESSION_DIR/second.out")"
    kill -0 "$first_job" 2>/dev/null || fail "the first picker ended with the second"
    message_line "$first_name" 100 >/dev/null || fail "quit was not replied"
    finish_picker
    expect_output ''
}

# Messages sent while the About requester is open wait in the port: their
# calls are not answered until it is closed, then both are carried out.
case_queued_together() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    name=$(wait_new_name)
    watch_calls
    open_menu_item "$w" 1
    wait_window "About Zarnopicker" >/dev/null
    to_front_line "$name" >"$SESSION_DIR/front.answer" 2>&1 &
    front_call=$!
    wait_call Activate
    quit_line "$name" >"$SESSION_DIR/quit.answer" 2>&1 &
    quit_call=$!
    wait_call ActivateAction
    # That a call goes unanswered shows only once the picker has had the
    # time to answer it.
    sleep 1
    kill -0 "$front_call" 2>/dev/null || fail "to front was answered while the requester was open"
    kill -0 "$quit_call" 2>/dev/null || fail "quit was answered while the requester was open"
    still_running
    xdotool key Return
    wait "$front_call" || fail "to front failed: $(cat "$SESSION_DIR/front.answer")"
    wait "$quit_call" || fail "quit failed: $(cat "$SESSION_DIR/quit.answer")"
    [ "$(cat "$SESSION_DIR/front.answer") $(cat "$SESSION_DIR/quit.answer")" = "() ()" ] ||
        fail "the answers were $(cat "$SESSION_DIR/front.answer") and $(cat "$SESSION_DIR/quit.answer")"
    finish_picker
    expect_output ''
}

# Types without an action are replied and change nothing; calls that
# deliver nothing are refused at once; the picker goes on as before.
case_no_effect() {
    start_picker "$fruit" TEXT
    wait_window Zarnopicker >/dev/null
    name=$(wait_new_name)
    local type
    for type in 0 1 99 102 103 105 4294967295; do
        message_line "$name" "$type" >/dev/null || fail "type $type was not replied"
        still_running
    done
    local path=/org/zarnopicker/Zarnopicker
    expect_error InvalidArgs gdbus call --session --dest "$name" --object-path $path \
        --method org.freedesktop.Application.ActivateAction frobnicate '[]' '{}'
    expect_error NotSupported gdbus call --session --dest "$name" --object-path $path \
        --method org.freedesktop.Application.Open "['file:///etc/hosts']" '{}'
    expect_error InvalidArgs dbus-send --session --print-reply --dest="$name" $path \
        org.zarnopicker.Dock.Message string:100
    expect_error UnknownMethod dbus-send --session --print-reply --dest="$name" $path \
        org.zarnopicker.Dock.Hide
    still_running
    w=$(wait_window Zarnopicker)
    click_entry "$w" 3
    finish_picker
    expect_output 'cherry\n'
}

# A quit sent before the event loop runs waits for it and ends the picker
# at its first wake-up. The display is held still, so the picker, which
# has registered before it reads its file, stops where it connects to the
# display, short of its window and event loop. (dbus-send sends at once;
# gdbus would first wait for the object's description, which only the
# running event loop gives.)
case_quit_before_loop() {
    kill -STOP "$XVFB_PID"
    start_picker "$fruit"
    name=$(wait_new_name)
    watch_calls
    message_line "$name" 100 >"$SESSION_DIR/quit.answer" 2>&1 &
    quit_call=$!
    wait_call Message
    # That the call goes unanswered shows only once the picker has had
    # the time to answer it.
    sleep 0.5
    kill -0 "$quit_call" 2>/dev/null
    local waiting=$?
    kill -CONT "$XVFB_PID"
    [ $waiting = 0 ] || fail "quit was answered before the event loop ran: $(cat "$SESSION_DIR/quit.answer")"
    wait "$quit_call" || fail "quit failed: $(cat "$SESSION_DIR/quit.answer")"
    finish_picker
    expect_output ''
}

# A bus that goes away while the picker runs cannot take its name back.
case_bus_gone() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    name=$(wait_new_name)
    local bus=$BUS_PID
    stop_bus
    wait_for not kill -0 "$bus" 2>/dev/null || fail "the bus did not end"
    # That the picker goes on without its bus shows only once it has had
    # the time to see the bus gone.
    sleep 0.5
    still_running
    xdotool key Escape
    finish_picker
    expect_output "Zarnopicker ERROR: Can't unregister your application id=${name##*.i}\n"
}

# Without an address the picker runs unregistered and works as ever,
# even where the display has a bus of its own that the toolkit finds.
case_no_bus() {
    local display_bus
    display_bus=$(env -u DBUS_SESSION_BUS_ADDRESS HOME="$SESSION_DIR" \
        dbus-launch --sh-syntax --autolaunch="$(dbus-uuidgen --get)") || fail "no bus for the display"
    BUS_PID=$(sed -n "s/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p" <<<"$display_bus")
    local address
    address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$display_bus")
    [[ -n $BUS_PID && -n $address ]] || fail "the display's bus gave no address: $display_bus"
    unset DBUS_SESSION_BUS_ADDRESS
    HOME="$SESSION_DIR" start_picker "$fruit" TEXT
    w=$(wait_window Zarnopicker)
    local listing
    listing=$(DBUS_SESSION_BUS_ADDRESS=$address gdbus call --session --dest org.freedesktop.DBus \
        --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.ListNames) ||
        fail "the display's bus does not answer"
    grep -q Zarnopicker <<<"$listing" && fail "the picker registered on the display's bus: $listing"
    click_entry "$w" 2
    finish_picker
    expect_output 'banana\n'
}

# With no address and no bus anywhere, the bus library would start one of
# its own through dbus-launch, and it would outlive the picker.
case_no_address_starts_nothing() {
    command -v dbus-launch >/dev/null || fail "dbus-launch is not installed"
    unset DBUS_SESSION_BUS_ADDRESS
    start_picker "$fruit" TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 3
    finish_picker
    expect_output 'cherry\n'
}

# The user's bus in the runtime directory is a bus given, address or not.
case_runtime_dir_bus() {
    start_bus "unix:path=$XDG_RUNTIME_DIR/bus"
    start_picker_without_address "$fruit"
    wait_window Zarnopicker >/dev/null
    name=$(wait_new_name)
    expect_empty_reply quit_line "$name"
    finish_picker
    expect_output ''
}

case_unreachable_bus() {
    DBUS_SESSION_BUS_ADDRESS="unix:path=$SESSION_DIR/no-bus-here" start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    click_entry "$w" 4
    finish_picker
    expect_output '4\n'
}

# A bus that takes connections and never answers (its daemon stopped) is
# no bus: the window opens, and the picker ends as soon as it is closed,
# unregistered.
case_stopped_bus() {
    kill -STOP "$BUS_PID"
    PICKER_LIMIT=30
    start_picker "$fruit" TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 2
    finish_picker
    expect_output 'banana\n'
}

# The cases about finding the bus start the one they need themselves.
set_up() {
    start_session
    case "$1" in
    no_bus | unreachable_bus | no_address_starts_nothing | runtime_dir_bus) ;;
    *) start_bus ;;
    esac
}

run_case "${1:-}" set_up "${1:-}"
