# shellcheck shell=bash
# The picker as a child of one end-to-end case, whatever the desktop: it
# runs under a time limit with its streams and status kept, and a mark in
# its environment finds whatever it leaves behind. Sourced by the X and
# Wayland sessions, after session_dir.sh.
#
# Needs: ZP_PICKER (the Zarnopicker executable), PICKER_LIMIT.
PICKER_PID=

# A failure inside $(...) ends only that subshell; it then ends the case
# itself too, rather than letting the case go on without what it waited for.
fail() {
    echo "FAIL: $*" >&2
    [ "$BASHPID" != "$$" ] && kill -TERM "$$"
    exit 1
}
trap 'exit 1' TERM
# shellcheck source=run_case.sh
. "$(dirname "${BASH_SOURCE[0]}")/run_case.sh"

# The processes that carry the mark run_picker gives: its time limit, the
# picker and anything the picker started.
marked_processes() {
    grep -lzxF "ZP_PICKER_MARK=$SESSION_DIR" /proc/[0-9]*/environ 2>/dev/null | tr -dc '0-9\n'
}

# Ends the picker of a case that failed, with all it started.
stop_picker() {
    [ -n "$PICKER_PID" ] && kill "$PICKER_PID" 2>/dev/null
    # A case that failed leaves its picker running under its time limit.
    local left
    left=$(marked_processes)
    # shellcheck disable=SC2086
    [ -n "$left" ] && kill $left 2>/dev/null
}

# What starts the picker's time limit, where a case needs the picker
# started by another program (a command and its arguments); none by
# default.
PICKER_LAUNCHER=()

# The picker under its time limit, with its streams and status kept. What
# it starts inherits the mark in its environment, so that a process it
# leaves behind can be found.
run_picker() {
    ZP_PICKER_MARK=$SESSION_DIR "${PICKER_LAUNCHER[@]}" timeout "$PICKER_LIMIT" "$ZP_PICKER" "$@" \
        >"$SESSION_DIR/stdout" 2>"$SESSION_DIR/stderr"
    echo $? >"$SESSION_DIR/status"
}

# Starts the picker in the background with the given arguments; its
# output streams and exit status are kept for finish_picker.
start_picker() {
    run_picker "$@" </dev/null &
    PICKER_PID=$!
}

# As start_picker, with standard input a socket that carries the bytes of
# the file given: start_picker_on_socket FILE ARGS...
start_picker_on_socket() {
    local list=$1
    shift
    PICKER_LAUNCHER=(python3 "$(dirname "${BASH_SOURCE[0]}")/socket_stdin.py" "$list")
    start_picker "$@"
    PICKER_LAUNCHER=()
}

# As start_picker, with what the shell function FEED writes piped into the
# picker's standard input: start_picker_fed FEED ARGS...
start_picker_fed() {
    local feed=$1
    shift
    ( "$feed" | run_picker "$@" ) &
    PICKER_PID=$!
}

# Waits for the picker to end; fails unless it ended by itself with status 0
# and wrote nothing on standard error.
finish_picker() {
    wait "$PICKER_PID"
    PICKER_PID=
    expect_nothing_left
    local status
    status=$(cat "$SESSION_DIR/status")
    [ "$status" = 0 ] || fail "exit status $status (stderr: $(cat "$SESSION_DIR/stderr"))"
    [ -s "$SESSION_DIR/stderr" ] && fail "the picker wrote on standard error: $(cat "$SESSION_DIR/stderr")"
    return 0
}

# Fails when a process the picker started outlived it.
expect_nothing_left() {
    local left
    left=$(marked_processes | paste -sd,)
    [ -z "$left" ] || fail "the picker left processes running: $(ps -o pid=,args= -p "$left")"
}

# Compares what the picker printed, byte for byte, with the text given
# (printf format).
expect_output() {
    # shellcheck disable=SC2059
    printf "$1" >"$SESSION_DIR/expected"
    cmp -s "$SESSION_DIR/expected" "$SESSION_DIR/stdout" ||
        fail "standard output differs: expected $(od -c "$SESSION_DIR/expected" | head -n3) got $(od -c "$SESSION_DIR/stdout" | head -n3)"
}
