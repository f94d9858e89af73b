# shellcheck shell=bash
# The README's command lines for the dock, word for word, and the private
# session bus the dock cases run on. Sourced by the dock cases, after a
# harness that defines fail and SESSION_DIR.

picker_names() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.ListNames | grep -o 'org\.zarnopicker\.Zarnopicker\.i[0-9]*'
}

quit_line() {
    NAME=$1
    gdbus call --session --dest "$NAME" --object-path /org/zarnopicker/Zarnopicker --method org.freedesktop.Application.ActivateAction quit '@av []' '@a{sv} {}'
}

to_front_line() {
    NAME=$1
    gdbus call --session --dest "$NAME" --object-path /org/zarnopicker/Zarnopicker --method org.freedesktop.Application.Activate '@a{sv} {}'
}

message_line() {
    NAME=$1 TYPE=$2
    dbus-send --session --print-reply --dest="$NAME" /org/zarnopicker/Zarnopicker org.zarnopicker.Dock.Message uint32:"$TYPE"
}

BUS_PID=
MONITOR_PID=

# A session bus of the case's own, so that no case reaches the user's;
# listening where the address given says, if one is.
#   start_bus [ADDRESS]
start_bus() {
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
    local info
    info=$(dbus-daemon --session ${1:+"--address=$1"} --fork --nopidfile --print-address=1 --print-pid=1 \
        2>"$SESSION_DIR/bus.log") ||
        fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
    BUS_PID=$(sed -n 2p <<<"$info")
    [[ -n $DBUS_SESSION_BUS_ADDRESS && -n $BUS_PID ]] || fail "the session bus gave no address"
}

# A bus a case stopped is let go on, so that it can end.
stop_bus() {
    [ -n "$MONITOR_PID" ] && kill "$MONITOR_PID" 2>/dev/null
    [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null && kill -CONT "$BUS_PID" 2>/dev/null
    BUS_PID='' MONITOR_PID=''
}

# Keeps the calls the bus carries to the picker's object, as a monitor of
# the bus sees them, so that a case can wait for a call to have reached
# the picker's connection: the picker takes its calls in the order they
# reach it. The monitor is ready once it has lost its own name.
watch_calls() {
    dbus-monitor --session "type='method_call',path='/org/zarnopicker/Zarnopicker'" >"$SESSION_DIR/calls" 2>&1 &
    MONITOR_PID=$!
    wait_for grep -q 'member=NameLost' "$SESSION_DIR/calls" || fail "the bus monitor did not start"
}

# Waits until the bus has carried a call of that member to the picker.
wait_call() {
    wait_for grep -q "member=$1\$" "$SESSION_DIR/calls" || fail "no $1 call reached the picker"
}
trap 'stop_bus; stop_session' EXIT

# Starts the picker with no bus address in its environment, so that it
# looks for the user's bus in the runtime directory; the case keeps the
# address for calls of its own.
start_picker_without_address() {
    local address=$DBUS_SESSION_BUS_ADDRESS
    unset DBUS_SESSION_BUS_ADDRESS
    start_picker "$@"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# Waits until the bus lists one more picker than the name given, and
# prints the new one.
wait_new_name() {
    wait_for new_name "${1:-none}" >/dev/null || fail "no picker appeared on the bus"
    new_name "${1:-none}"
}

new_name() {
    picker_names | grep -vxF -e "$1" | head -n1 | grep .
}

# A call whose answer is "()": delivered, and replied with nothing.
expect_empty_reply() {
    local answer
    answer=$("$@" 2>&1) || fail "$* failed: $answer"
    [ "$answer" = "()" ] || fail "$* answered \"$answer\", not ()"
}
