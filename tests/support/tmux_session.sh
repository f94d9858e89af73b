# shellcheck shell=bash source-path=SCRIPTDIR
# A private terminal for one end-to-end case: a tmux server of its own,
# one pane of 80 by 24 cells in a UTF-8 locale, and helpers that drive the
# picker there with send-keys and read the screen with capture-pane, the
# way a person would use it over ssh. Sourced by the terminal and dock cases.
#
# Needs: ZP_PICKER (the Zarnopicker executable).

# shellcheck source=session_dir.sh
. "$(dirname "${BASH_SOURCE[0]}")/session_dir.sh"
new_session_dir zp-term
TMUX_SOCKET="$SESSION_DIR/tmux.socket"

fail() {
    echo "FAIL: $*" >&2
    if [ -S "$TMUX_SOCKET" ]; then
        echo "--- screen at the failure:" >&2
        screen_text >&2
    fi
    exit 1
}
# shellcheck source=run_case.sh
. "$(dirname "${BASH_SOURCE[0]}")/run_case.sh"

stop_session() {
    [ -S "$TMUX_SOCKET" ] && tmux -S "$TMUX_SOCKET" kill-server 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$SESSION_DIR"
}
trap stop_session EXIT
# shellcheck source=xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# tmux itself keeps off the session bus: built with systemd, a server that
# starts asks the bus for a scope of its own, and waits a minute and a
# half on a bus that a case has stopped. The picker in the pane is given
# the bus by name (see start_picker).
tm() {
    env -u DBUS_SESSION_BUS_ADDRESS tmux -S "$TMUX_SOCKET" "$@"
}

# What runs in the pane: the terminal's modes before and after, standard
# output and standard error into files, the exit status. The pane stays
# open afterwards so that its screen can still be read. With
# PICKER_STDOUT=terminal the picker writes on the pane itself; PICKER_TERM
# names another terminal type for it. A picker that a signal ends leaves
# no core file behind; PICKER_ASAN_OPTIONS go to a sanitizer build.
write_runner() {
    cat >"$SESSION_DIR/run.sh" <<'RUNNER'
#!/usr/bin/env bash
dir=$1
shift
[ -n "${ZP_KEEP_DISPLAY:-}" ] || unset DISPLAY WAYLAND_DISPLAY
unset QT_QPA_PLATFORM
[ -z "${PICKER_TERM:-}" ] || export TERM=$PICKER_TERM
ulimit -c 0
[ -z "${PICKER_ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS=$PICKER_ASAN_OPTIONS
stty -g >"$dir/modes-before"
if [ "${PICKER_STDOUT:-file}" = terminal ]; then
    "$ZP_PICKER" "$@" 2>"$dir/stderr"
else
    "$ZP_PICKER" "$@" >"$dir/stdout" 2>"$dir/stderr"
fi
echo $? >"$dir/status"
stty -g >"$dir/modes-after"
touch "$dir/done"
exec sleep 600
RUNNER
}

# Starts the picker in the pane with the given arguments.
start_picker() {
    command -v tmux >/dev/null || fail "tmux is not installed"
    write_runner
    local quoted="" arg
    for arg in "$@"; do quoted+=" $(printf '%q' "$arg")"; done
    tm -f /dev/null new-session -d -x 80 -y 24 \
        -e "LANG=${PICKER_LANG:-C.UTF-8}" -e "LC_ALL=${PICKER_LC_ALL-C.UTF-8}" -e "ZP_PICKER=$ZP_PICKER" \
        -e "ZP_KEEP_DISPLAY=${ZP_KEEP_DISPLAY:-}" -e "PICKER_STDOUT=${PICKER_STDOUT:-file}" \
        -e "PICKER_TERM=${PICKER_TERM:-}" -e "PICKER_ASAN_OPTIONS=${PICKER_ASAN_OPTIONS:-}" \
        -e "DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-}" \
        "bash $(printf '%q' "$SESSION_DIR/run.sh") $(printf '%q' "$SESSION_DIR")$quoted" ||
        fail "tmux did not start"
}

# Starts an interactive shell in the pane instead, with job control and
# the prompt "zp$ ", to run the picker from as a job of its own.
start_shell() {
    command -v tmux >/dev/null || fail "tmux is not installed"
    echo "PS1='zp\$ '" >"$SESSION_DIR/shellrc"
    tm -f /dev/null new-session -d -x 80 -y 24 -e "LANG=C.UTF-8" -e "LC_ALL=C.UTF-8" \
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash --rcfile $(printf %q "$SESSION_DIR/shellrc") -i" ||
        fail "tmux did not start"
    wait_screen 'zp$'
}

# Ends this pane's picker and its tmux server, so that the next
# start_picker begins afresh in the same case. The next server gets a
# socket of its own: the old one may still be going away, and a client
# that reaches it then finds no server.
restart_session() {
    tm kill-server 2>/dev/null
    sessions_started=$((${sessions_started:-1} + 1))
    TMUX_SOCKET="$SESSION_DIR/tmux-$sessions_started.socket"
    rm -f "$SESSION_DIR/done" "$SESSION_DIR/status" "$SESSION_DIR/stdout" "$SESSION_DIR/stderr" \
        "$SESSION_DIR/modes-before" "$SESSION_DIR/modes-after"
}

# The process id of the picker running in the pane.
picker_pid() {
    pgrep -f "^$ZP_PICKER $SESSION_DIR/" | head -n 1
}

screen_text() {
    tm capture-pane -p
}

# Waits until the screen shows the text (a fixed string), for at most
# the seconds given (WINDOW_LIMIT).
wait_screen() {
    WAIT_LIMIT=${2:-$WINDOW_LIMIT} wait_for showing "$1" || fail "the screen never showed \"$1\""
}

on_screen() {
    screen_text | grep -qF -- "$1"
}

# The screen shows the text; fails the case once the picker has ended
# without it.
showing() {
    on_screen "$1" && return 0
    [ -e "$SESSION_DIR/done" ] && fail "the picker ended before the screen showed \"$1\""
    return 1
}

# Waits until the screen no longer shows the text.
wait_screen_gone() {
    wait_for not on_screen "$1" || fail "the screen still shows \"$1\""
}

keys() {
    tm send-keys "$@"
}

# The bytes, in hex, of a mouse button at a cell (0-based row and column)
# as the terminal reports it (X10 encoding): button 0 is the left one, 2
# the right one, 3 a release.
mouse_bytes() {
    local button=$1 row=$2 column=$3
    printf '1b 5b 4d %x %x %x' $((32 + button)) $((33 + column)) $((33 + row))
}

mouse() {
    # shellcheck disable=SC2046 # one byte a word
    tm send-keys -H $(mouse_bytes "$@")
}

# A quick click: the press and the release reach the picker in one read.
click() {
    # shellcheck disable=SC2046 # one byte a word
    tm send-keys -H $(mouse_bytes 0 "$1" "$2") $(mouse_bytes 3 "$1" "$2")
}

# The character at a cell of the screen (0-based row and column).
cell_at() {
    screen_text | sed -n "$(($1 + 1))p" | { IFS= read -r line; printf '%s' "${line:$2:1}"; }
}

# Waits until a file exists.
wait_file() {
    wait_for test -e "$1" || fail "$1 never appeared"
}

# Waits for the picker to end, for at most the seconds given.
wait_picker_end() {
    WAIT_LIMIT=$1 wait_for test -e "$SESSION_DIR/done" || fail "the picker did not end within ${1}s"
}

# Waits for the picker to end and checks what every case checks: the
# exit status (0 unless given), nothing on standard error, the terminal's
# modes as they were.
finish_picker() {
    local expected_status=${1:-0}
    wait_picker_end "$PICKER_LIMIT"
    local status
    status=$(cat "$SESSION_DIR/status")
    [ "$status" = "$expected_status" ] || fail "exit status $status, expected $expected_status (stderr: $(head -c 2000 "$SESSION_DIR/stderr"))"
    [ ! -s "$SESSION_DIR/stderr" ] || fail "standard error: $(head -c 400 "$SESSION_DIR/stderr")"
    cmp -s "$SESSION_DIR/modes-before" "$SESSION_DIR/modes-after" ||
        fail "terminal modes changed: $(cat "$SESSION_DIR/modes-before") became $(cat "$SESSION_DIR/modes-after")"
    [ "$(screen_modes)" = "$screen_modes_found" ] ||
        fail "the pane was left with $(screen_modes), not $screen_modes_found"
}

# What the pane itself is switched to: the alternate screen, mouse
# reporting (presses, moves while a button is held, any move, the extended
# form), the cursor shown, the keypad's application mode. A pane starts,
# and is given back, as screen_modes_found says.
screen_modes_found="alternate 0, mouse 0 0 0 0, cursor 1, keypad 0 0"
screen_modes() {
    tm display-message -p '#{?alternate_on,1,0}, mouse #{mouse_standard_flag} #{mouse_button_flag} #{mouse_any_flag} #{mouse_sgr_flag}, cursor #{cursor_flag}, keypad #{keypad_cursor_flag} #{keypad_flag}' |
        sed 's/^/alternate /'
}

# Standard output, byte for byte, against a printf format.
expect_output() {
    local expected
    expected=$(mktemp "$SESSION_DIR/expected.XXXXXX")
    # shellcheck disable=SC2059
    printf "$1" >"$expected"
    cmp -s "$expected" "$SESSION_DIR/stdout" ||
        fail "standard output was $(od -An -c "$SESSION_DIR/stdout" | head -n 4 | tr -s ' '), expected $(od -An -c "$expected" | tr -s ' ')"
}

# A display of its own for the cases that need one.
start_display() {
    start_xvfb
    export ZP_KEEP_DISPLAY=1
}
