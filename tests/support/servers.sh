# shellcheck shell=bash
# Servers of a case's own, from the Python scripts beside this file: a
# display in front of the real one, a socket that closes what comes.
# Sourced after a harness, whose stop_session runs once they are ended.
SERVER_PIDS=()

stop_servers() {
    local pid
    for pid in "${SERVER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
}
trap 'stop_servers; stop_session' EXIT

# Starts one (a script of tests/support and its arguments) and waits for
# the line it prints once it serves; the line is left in
# $SESSION_DIR/NAME.line.
#   start_server NAME SCRIPT ARG...
start_server() {
    local name=$1 script=$2
    shift 2
    python3 "$(dirname "${BASH_SOURCE[0]}")/$script" "$@" >"$SESSION_DIR/$name.line" 2>"$SESSION_DIR/$name.log" &
    SERVER_PIDS+=($!)
    wait_for test -s "$SESSION_DIR/$name.line" || fail "$script did not start: $(cat "$SESSION_DIR/$name.log")"
}
