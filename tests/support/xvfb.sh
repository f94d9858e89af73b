# shellcheck shell=bash
# A virtual X display of the case's own. Sourced by the end-to-end
# harnesses, after session_dir.sh and a fail of theirs; start_xvfb leaves the
# server's pid in XVFB_PID and exports DISPLAY.

XVFB_PID=
TOOLKIT_LSAN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../memcheck" && pwd)/toolkit.lsan"

start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    exec 5>"$SESSION_DIR/display"
    # -noreset: the server would otherwise reset whenever its last client
    # leaves, and refuse the next one (the window manager, say) meanwhile.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$SESSION_DIR/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034 # read by the harnesses that source this file
    XVFB_PID=$!
    exec 5>&-
    wait_for test -s "$SESSION_DIR/display" || fail "Xvfb did not start: $(tail -n 5 "$SESSION_DIR/xvfb.log")"
    DISPLAY=":$(head -n1 "$SESSION_DIR/display")"
    export DISPLAY
    wait_for display_answers || fail "Xvfb on $DISPLAY does not answer: $(tail -n 5 "$SESSION_DIR/xvfb.log")"
    # A build with sanitizers reports at exit what the libraries under the
    # picker on a display keep (see toolkit.lsan).
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$TOOLKIT_LSAN:print_suppressions=0"
}

display_answers() {
    xprop -root >/dev/null 2>&1
}

# Ends the server, as a display goes away under the programs on it.
stop_xvfb() {
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
