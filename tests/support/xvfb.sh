# shellcheck shell=bash
# A virtual X display of the case's own. Sourced by the end-to-end
# harnesses, after they define fail and SESSION_DIR; start_xvfb leaves the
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
    local tries=0
    while [ ! -s "$SESSION_DIR/display" ]; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && fail "Xvfb did not start: $(tail -n 5 "$SESSION_DIR/xvfb.log")"
        sleep 0.1
    done
    DISPLAY=":$(head -n1 "$SESSION_DIR/display")"
    export DISPLAY
    tries=0
    until xprop -root >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && fail "Xvfb on $DISPLAY does not answer: $(tail -n 5 "$SESSION_DIR/xvfb.log")"
        sleep 0.1
    done
    # A build with sanitizers reports at exit what the libraries under the
    # picker on a display keep (see toolkit.lsan).
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$TOOLKIT_LSAN:print_suppressions=0"
}
