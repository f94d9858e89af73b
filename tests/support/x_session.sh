# shellcheck shell=bash source-path=SCRIPTDIR
# A private desktop for one end-to-end case: Xvfb on a display of its own
# with openbox as the window manager, and helpers that drive the picker
# with xdotool the way a person would. Sourced by the window and dock cases.
#
# Needs: ZP_PICKER (the Zarnopicker executable), ZP_SNAPSHOT (window_snapshot).

# shellcheck source=session_dir.sh
. "$(dirname "${BASH_SOURCE[0]}")/session_dir.sh"
new_session_dir zp-e2e
# shellcheck source=picker_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/picker_session.sh"
WM_PID=

stop_session() {
    stop_picker
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$SESSION_DIR"
}
trap stop_session EXIT
# shellcheck source=xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_session() {
    for tool in Xvfb openbox xdotool xwininfo xprop; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    start_xvfb
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    openbox >"$SESSION_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    # openbox owns the WM_S0 selection once it manages the screen.
    local tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        [ $tries -gt 300 ] && fail "openbox did not start on $DISPLAY: $(tail -n 5 "$SESSION_DIR/openbox.log")"
        sleep 0.1
    done
}

# Waits for a visible window with exactly that title and prints its id.
# What a case that waited in vain can say: whether the picker still runs,
# what it wrote on stderr, and which windows the display shows.
window_diagnosis() {
    local running=no names id
    [ -n "$(marked_processes)" ] && running=yes
    names=$(for id in $(xdotool search --name . 2>/dev/null); do
        echo "$(xdotool getwindowname "$id") ($(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: *//p'))"
    done | paste -sd'|')
    echo "picker running: $running; stderr: $(cat "$SESSION_DIR/stderr" 2>/dev/null); windows: ${names:-none}"
}

wait_window() {
    local id
    id=$(timeout "$WINDOW_LIMIT" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] || fail "no window titled \"$1\" appeared within ${WINDOW_LIMIT}s; $(window_diagnosis)"
    # Keys go to the active window: on a loaded machine the window manager
    # may hand a new window the focus only after a while.
    local tries=0
    while [ "$(xdotool getactivewindow 2>/dev/null)" != "$id" ] && [ $tries -lt 30 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    # Give the toolkit a moment to paint before anyone looks or clicks.
    sleep 0.3
    echo "$id"
}

wait_gone() {
    local tries=0
    while xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && fail "the window titled \"$1\" did not go away"
        sleep 0.1
    done
}

# Prints "x y width height" of the window's outer frame, from its client
# geometry and the frame extents the window manager sets.
outer_geometry() {
    local info x y w h extents left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

client_size() {
    local info
    info=$(xwininfo -id "$1")
    echo "$(sed -n 's/.*Width: *//p' <<<"$info") $(sed -n 's/.*Height: *//p' <<<"$info")"
}

# The first entry is highlighted when the picker opens; its band gives
# the place and height of every row.
click_entry() {
    local window=$1 entry=$2 top height
    read -r top height <<<"$("$ZP_SNAPSHOT" --rows "$window")" || fail "no highlighted entry in the list"
    [ -n "$height" ] || fail "no highlighted entry in the list"
    xdotool mousemove --window "$window" 40 $((top + (entry - 1) * height + height / 2)) click 1
}

# Clicks at a point of the window given from its bottom edge, centred.
click_from_bottom() {
    local window=$1 up=$2 w h
    read -r w h <<<"$(client_size "$window")"
    xdotool mousemove --window "$window" $((w / 2)) $((h - up)) click 1
}

snapshot() {
    [ -n "${ZP_SHOTS:-}" ] || return 0
    mkdir -p "$ZP_SHOTS"
    "$ZP_SNAPSHOT" "$1" "$ZP_SHOTS/$2.png" || fail "could not save the picture $2"
}
