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
    # openbox names its check window on the root once it manages the screen.
    wait_for wm_running || fail "openbox did not start on $DISPLAY: $(tail -n 5 "$SESSION_DIR/openbox.log")"
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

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

# Waits until a window with exactly that title is shown, has the focus
# (keys go to the active window, which a window manager may make a new
# window only after a while), has been drawn and holds still: the same
# frame before and after two looks in a row found the same picture (a
# window is framed after it is shown, and the picker places its own again
# then). Prints its id.
wait_window() {
    local id
    id=$(timeout "$WINDOW_LIMIT" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] || fail "no window titled \"$1\" appeared within ${WINDOW_LIMIT}s; $(window_diagnosis)"
    wait_for active "$id" || fail "the window titled \"$1\" did not get the focus; $(window_diagnosis)"
    wait_for drawn_in_place "$id" || fail "the window titled \"$1\" was never drawn, or never held still"
    echo "$id"
}

drawn_in_place() {
    local before
    before=$(outer_geometry "$1")
    "$ZP_SNAPSHOT" --painted "$1" "$WINDOW_LIMIT" && [ "$(outer_geometry "$1")" = "$before" ]
}

active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

shown() {
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

wait_gone() {
    wait_for not shown "$1" || fail "the window titled \"$1\" did not go away"
}

# The id of the drop-down menu the picker shows, if it shows one.
shown_menu() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^Zarnopicker$' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DROPDOWN_MENU && echo "$id" && return 0
    done
    return 1
}

# Opens the Project menu with the mouse and, once it is drawn (the keys
# go to it only then), chooses its item DOWNS rows down from the first
# with the keyboard.
#   open_menu_item WINDOW DOWNS
open_menu_item() {
    local window=$1 downs=$2 menu i
    xdotool mousemove --window "$window" 25 10 click 1
    wait_for shown_menu >/dev/null || fail "the Project menu did not open; $(window_diagnosis)"
    menu=$(shown_menu)
    "$ZP_SNAPSHOT" --painted "$menu" "$WINDOW_LIMIT" || fail "the Project menu was never drawn"
    for ((i = 0; i < downs; i++)); do xdotool key Down; done
    xdotool key Return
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

# The window manager frames a window after it is shown, and the picker
# places its window again once it knows the frame: a case that looks at
# the frame waits until the test given (a command, run with "x y width
# height" of the frame) holds.
#   wait_placed WINDOW TEST DESCRIPTION
wait_placed() {
    wait_for placed "$1" "$2" || fail "the frame is at $(outer_geometry "$1") (x y width height), not $3"
}

placed() {
    local x y width height
    read -r x y width height <<<"$(outer_geometry "$1")"
    "$2" "$x" "$y" "$width" "$height"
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
    wait_for highlighted_rows "$window" || fail "no highlighted entry in the list"
    read -r top height <<<"$("$ZP_SNAPSHOT" --rows "$window")"
    xdotool mousemove --window "$window" 40 $((top + (entry - 1) * height + height / 2)) click 1
}

highlighted_rows() {
    "$ZP_SNAPSHOT" --rows "$1" >/dev/null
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
