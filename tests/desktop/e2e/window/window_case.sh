#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../../support
# One end-to-end case of the shipped picker, as a person would use it:
#   window_case.sh CASE
# Each case starts its own desktop, runs Zarnopicker on a small file,
# drives it with the mouse and keyboard, and checks standard output byte
# for byte, the exit status 0 and an empty standard error.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../support/x_session.sh
. "$here/../../../support/x_session.sh"
# shellcheck source=../../../support/servers.sh
. "$here/../../../support/servers.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"
[ -x "${ZP_SNAPSHOT:-}" ] || fail "ZP_SNAPSHOT does not name window_snapshot"

# The Cancel button's middle, up from the window's bottom edge.
cancel_up=31

# A display in front of the case's own (see display_proxy.py); the
# picker is pointed at it, and the case's tools look at the real one.
start_display_proxy() {
    start_server proxy display_proxy.py "$1" "/tmp/.X11-unix/X${DISPLAY#:}"
    PROXY_DISPLAY=":$(cat "$SESSION_DIR/proxy.line")"
}

case_click_second() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    snapshot "$w" desktop-window
    click_entry "$w" 2
    finish_picker
    expect_output '2\n'
}

case_click_text() {
    start_picker "$fruit" TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 3
    finish_picker
    expect_output 'cherry\n'
}

case_keys_down_return() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    xdotool key Down Down Return
    finish_picker
    expect_output '3\n'
}

case_escape() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    xdotool key Escape
    finish_picker
    expect_output ''
}

# Return and Enter press the control that has the focus: after a Tab the
# Cancel button, after a second Tab the list again.
case_return_presses_focused() {
    local keys expected
    while IFS='|' read -r keys expected; do
        start_picker "$fruit"
        wait_window Zarnopicker >/dev/null
        # shellcheck disable=SC2086 # one key a word
        xdotool key $keys
        finish_picker
        expect_output "$expected"
    done <<'EOF'
Tab Return|
Tab KP_Enter|
shift+Tab Return|
Tab Tab Down Return|2\n
Tab Tab KP_Enter|1\n
EOF
}

case_cancel_click() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    click_from_bottom "$w" $cancel_up
    finish_picker
    expect_output ''
}

case_cancel_mnemonic() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    xdotool key alt+c
    finish_picker
    expect_output ''
}

# The German catalog installed beside the picker names the button
# "_Abbrechen", so Alt+A presses it.
case_translated_mnemonic() {
    LC_ALL='' LC_MESSAGES='' LANG=sv_SE.UTF-8 LANGUAGE=de start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    xdotool key alt+a
    finish_picker
    expect_output ''
}

# Where a window of the default size is placed on the screen.
default_place() {
    [ "$*" = "540 412 200 200" ]
}

# The close button sits in the frame's top right corner.
case_close_button() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    wait_placed "$w" default_place "200x200 at 540,412"
    read -r x y width _ <<<"$(outer_geometry "$w")"
    read -r _ _ top _ <<<"$(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')"
    xdotool mousemove $((x + width - 12)) $((y + top / 2)) click 1
    finish_picker
    expect_output ''
}

case_ctrl_q() {
    start_picker "$fruit" TEXT
    wait_window Zarnopicker >/dev/null
    xdotool key ctrl+q
    finish_picker
    expect_output ''
}

case_about_then_click() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    open_menu_item "$w" 1
    about=$(wait_window "About Zarnopicker")
    snapshot "$about" desktop-about
    click_from_bottom "$about" 20
    wait_gone "About Zarnopicker"
    click_entry "$w" 2
    finish_picker
    expect_output '2\n'
}

# The requester's one button takes Return, wherever the focus was in the
# window below it.
case_about_return() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    xdotool key Tab
    open_menu_item "$w" 1
    wait_window "About Zarnopicker" >/dev/null
    xdotool key Return
    wait_gone "About Zarnopicker"
    xdotool key shift+Tab Return
    finish_picker
    expect_output '1\n'
}

# How the text of the picker's second entry ends in the picture:
# "ellipsis" when its last three runs of ink are dots, "letter" otherwise.
second_entry_ending() {
    local runs
    runs=$("$ZP_SNAPSHOT" --ink "$1" 2 | awk '{ print $2 }' | tail -n 4 | paste -sd' ')
    read -r -a widths <<<"$runs"
    [ ${#widths[@]} -eq 4 ] || fail "the second entry shows too little text: \"$runs\""
    if ((widths[0] > 3 && widths[1] <= 3 && widths[2] <= 3 && widths[3] <= 3)); then
        echo ellipsis
    else
        echo letter
    fi
}

ends_in() {
    [ "$(second_entry_ending "$1")" = "$2" ]
}

# An entry wider than the list ends in an ellipsis at the list's edge;
# scrolled to its end, it ends in its last letter.
case_cut_row_ellipsis() {
    printf 'short\n%s\n' "$(printf 'W%.0s' {1..60})" >"$SESSION_DIR/wide.txt"
    start_picker "$SESSION_DIR/wide.txt"
    w=$(wait_window Zarnopicker)
    snapshot "$w" desktop-cut-row
    ends_in "$w" ellipsis || fail "the cut entry has no ellipsis"
    xdotool key --repeat 80 Right
    wait_for ends_in "$w" letter || fail "the second entry does not end in a letter once scrolled"
    snapshot "$w" desktop-cut-row-scrolled
    xdotool key Down Return
    finish_picker
    expect_output '2\n'
}

case_iconify_restore_click() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    open_menu_item "$w" 2
    wait_gone Zarnopicker
    xdotool windowactivate "$w"
    w=$(wait_window Zarnopicker)
    click_entry "$w" 4
    finish_picker
    expect_output '4\n'
}

# True when the frame given ("x y width height") is centred on the screen.
centred() {
    local x=$1 y=$2 width=$3 height=$4
    (((1280 - width) / 2 - x >= -1 && (1280 - width) / 2 - x <= 1)) &&
        (((1024 - height) / 2 - y >= -1 && (1024 - height) / 2 - y <= 1))
}

# The frames the cases below wait for.
sized_320_260() {
    [ "$3 $4" = "320 260" ] && centred "$@"
}

enlarged() {
    [[ $3 = 300 && $4 -gt 100 ]] && centred "$@"
}

screen_wide() {
    [[ "$1 $3" = "0 1280" && $4 -gt 50 && $4 -lt 400 ]]
}

case_title_and_size() {
    start_picker "$fruit" TITLE "Fruit bowl" WIDTH 320 HEIGHT 260
    w=$(wait_window "Fruit bowl")
    wait_placed "$w" sized_320_260 "320x260, centred"
    xdotool key Escape
    finish_picker
    expect_output ''
}

case_default_size() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    wait_placed "$w" default_place "200x200 at 540,412"
    xdotool key Escape
    finish_picker
    expect_output ''
}

# A height below the smallest that fits is enlarged to it, and the frame
# of that size is centred.
case_enlarged_centred() {
    start_picker "$fruit" WIDTH 300 HEIGHT 100
    w=$(wait_window Zarnopicker)
    wait_placed "$w" enlarged "300 wide, enlarged and centred"
    xdotool key Escape
    finish_picker
    expect_output ''
}

case_oversized() {
    start_picker "$fruit" WIDTH 5000 HEIGHT -3
    w=$(wait_window Zarnopicker)
    wait_placed "$w" screen_wide "as wide as the screen, at its smallest height"
    click_entry "$w" 1
    finish_picker
    expect_output '1\n'
}

# With no desktop named, the window follows the user's GTK theme and
# colour scheme: dark under a dark theme, light by default; a theme the
# user names for the toolkit, even none, is the one it takes. Each case
# is a process of its own, so the variables are the case's to change.
case_gtk_theme() {
    local look environment brightness shot=0
    mkdir -p "$SESSION_DIR/plain" "$SESSION_DIR/dark/gtk-3.0"
    printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$SESSION_DIR/dark/gtk-3.0/settings.ini"
    while IFS='|' read -r look environment; do
        unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME GTK_THEME
        # shellcheck disable=SC2086,SC2163 # one assignment a word
        export XDG_CONFIG_HOME=$SESSION_DIR/plain $environment
        start_picker "$fruit"
        w=$(wait_window Zarnopicker)
        shot=$((shot + 1))
        snapshot "$w" "desktop-theme-$shot-$look"
        brightness=$("$ZP_SNAPSHOT" --brightness "$w") || fail "no picture of the window"
        case $look in
        light) [ "$brightness" -gt 160 ] || fail "with \"$environment\" the window is not light: $brightness" ;;
        dark) [ "$brightness" -lt 100 ] || fail "with \"$environment\" the window is not dark: $brightness" ;;
        esac
        xdotool key Escape
        finish_picker
        expect_output ''
    done <<EOF
light|
dark|GTK_THEME=Adwaita:dark
dark|XDG_CONFIG_HOME=$SESSION_DIR/dark
light|GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=
light|GTK_THEME=Adwaita:dark XDG_CURRENT_DESKTOP=Unnamed
EOF
}

case_named_screen() {
    name=$("$ZP_SNAPSHOT" --screens | head -n1)
    [ -n "$name" ] || fail "the desktop names no screen"
    start_picker "$fruit" PUBSCREEN "$name" TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 2
    finish_picker
    expect_output 'banana\n'
}

# The window manager and a task bar know the picker by its desktop entry's
# name, and show its own icon: a rounded square, opaque away from its
# letter and clear in the corners.
case_desktop_identity() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    class=$(xprop -id "$w" WM_CLASS)
    [ "$class" = 'WM_CLASS(STRING) = "Zarnopicker", "org.zarnopicker.Zarnopicker"' ] || fail "the window class is $class"
    read -r -a icon <<<"$(xprop -id "$w" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON | cut -d' ' -f2- | tr -d ',')"
    [ "${icon[0]:-} ${icon[1]:-}" = "32 32" ] || fail "no 32x32 window icon: ${icon[*]:0:2}"
    pixel_alpha() { echo $((icon[2 + $2 * 32 + $1] >> 24)); }
    [ "$(pixel_alpha 0 0)" = 0 ] || fail "the icon's corner is not clear"
    [ "$(pixel_alpha 4 16)" = 255 ] || fail "the icon's square is not opaque"
    xdotool key Escape
    finish_picker
    expect_output ''
}

# A tiling window manager floats the window as a dialog; it is no other
# window's dialog, so a task bar lists it and the frame keeps its buttons.
case_dialog_type() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    types=$(xprop -id "$w" _NET_WM_WINDOW_TYPE)
    [[ $types == *"= _NET_WM_WINDOW_TYPE_DIALOG"* ]] || fail "the window is not first of all a dialog: $types"
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'not found' || fail "the window is another's transient"
    xdotool key Escape
    finish_picker
    expect_output ''
}

case_unknown_screen() {
    start_picker "$fruit" PUBSCREEN "NoSuchScreen"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

case_no_display() {
    unset DISPLAY
    start_picker "$fruit"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

case_unreachable_display() {
    DISPLAY=:999 start_picker "$fruit"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

# The toolkit's own connection fails where the picker's look at the
# display succeeded: the picker says it cannot open its window, and ends
# with status 0.
case_toolkit_refused() {
    start_display_proxy first-only
    DISPLAY=$PROXY_DISPLAY start_picker "$fruit"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

# A server that resets whenever its last client leaves, and closes the
# connection that comes first after that: one picker after another opens
# its window all the same.
case_resetting_display() {
    start_display_proxy resetting
    local entry
    for entry in 1 2 3; do
        DISPLAY=$PROXY_DISPLAY start_picker "$fruit"
        w=$(wait_window Zarnopicker)
        click_entry "$w" "$entry"
        finish_picker
        expect_output "$entry\n"
    done
}

# WAYLAND_DISPLAY names something that is no compositor: the picker opens
# its window on the X display as it would with no Wayland at all.
#   broken_wayland KIND   closing, stale or file
broken_wayland() {
    local path=$XDG_RUNTIME_DIR/wayland-broken
    case "$1" in
    closing) start_server wayland closing_socket.py "$path" ;;
    stale)
        python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$path" ||
            fail "no stale socket"
        ;;
    file) echo "not a socket" >"$path" ;;
    esac
    WAYLAND_DISPLAY=wayland-broken start_picker "$fruit" TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 2
    finish_picker
    expect_output 'banana\n'
}

case_wayland_socket_closes() {
    broken_wayland closing
}

case_wayland_socket_stale() {
    broken_wayland stale
}

case_wayland_socket_file() {
    broken_wayland file
}

# ... and with no X display either, nor a terminal, it says so.
case_wayland_socket_closes_no_display() {
    start_server wayland closing_socket.py "$XDG_RUNTIME_DIR/wayland-broken"
    unset DISPLAY
    WAYLAND_DISPLAY=wayland-broken start_picker "$fruit"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

case_missing_file_first() {
    unset DISPLAY
    start_picker "$SESSION_DIR/absent.txt"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open file $SESSION_DIR/absent.txt\n"
}

case_million_end_return() {
    seq -f 'entry number %07g of the long list' 1 1000000 >"$SESSION_DIR/million.txt"
    PICKER_LIMIT=280
    WINDOW_LIMIT=270
    start_picker "$SESSION_DIR/million.txt"
    wait_window Zarnopicker >/dev/null
    xdotool key End Return
    finish_picker
    expect_output '1000000\n'
}

# A window or display taken away from outside ends the picker as its close
# gadget would: nothing printed, status 0, and no window left waiting.
case_window_destroyed() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    xdotool windowclose "$w"
    finish_picker
    expect_output ''
}

case_window_killed() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    xdotool windowkill "$w"
    finish_picker
    expect_output ''
}

case_display_lost() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    stop_xvfb
    finish_picker
    expect_output ''
}

# The display lost while the About requester waits: the requester gives
# up and the picker ends.
case_display_lost_in_about() {
    start_picker "$fruit"
    w=$(wait_window Zarnopicker)
    open_menu_item "$w" 1
    wait_window "About Zarnopicker" >/dev/null
    stop_xvfb
    finish_picker
    expect_output ''
}

# Whatever the locale variables hold, nothing appears on standard error.
case_odd_locales() {
    local value
    for value in 'de_DE!x' $'de_\xc3\xa4\xc3' $'\xff\xfe\xfd' 'deutsch' 'de_DE.UTF-8@'; do
        LC_ALL='' LC_CTYPE='' LC_MESSAGES='' LANG=$value start_picker "$fruit" TEXT
        wait_window Zarnopicker >/dev/null
        xdotool key Down Return
        finish_picker
        expect_output 'banana\n'
    done
}

# A pick written to a pipe whose reader has gone: the pick is lost, and
# the picker still ends with status 0 and nothing on standard error.
case_pick_into_closed_pipe() {
    (
        timeout "$PICKER_LIMIT" "$ZP_PICKER" "$fruit" TEXT 2>"$SESSION_DIR/stderr" </dev/null | true
        echo "${PIPESTATUS[0]}" >"$SESSION_DIR/status"
    ) &
    PICKER_PID=$!
    : >"$SESSION_DIR/stdout"
    wait_window Zarnopicker >/dev/null
    xdotool key Down Return
    finish_picker
    expect_output ''
}

# Lists that come from pipes: the window opens once the writer has closed
# its end, and holds every line it wrote.
fruit_lines() {
    cat "$fruit"
}

case_pipe_stdin() {
    start_picker_fed fruit_lines /dev/stdin TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 2
    finish_picker
    expect_output 'banana\n'
}

# A parent that talks to its children over sockets hands piped input
# over as a socket: it is read as a pipe is.
case_socket_stdin() {
    start_picker_on_socket "$fruit" /dev/stdin TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 4
    finish_picker
    expect_output 'date\n'
}

case_process_substitution() {
    start_picker <(fruit_lines) TEXT
    w=$(wait_window Zarnopicker)
    click_entry "$w" 3
    finish_picker
    expect_output 'cherry\n'
}

case_fifo() {
    mkfifo "$SESSION_DIR/fifo"
    start_picker "$SESSION_DIR/fifo" TEXT
    fruit_lines | timeout "$WINDOW_LIMIT" tee "$SESSION_DIR/fifo" >/dev/null || fail "nobody read the FIFO"
    wait_window Zarnopicker >/dev/null
    xdotool key Down Return
    finish_picker
    expect_output 'banana\n'
}

many_lines() {
    seq -f 'line %g of the piped list' 1 200000
}

case_pipe_200000_lines() {
    PICKER_LIMIT=120
    WINDOW_LIMIT=100
    start_picker_fed many_lines /dev/stdin TEXT
    wait_window Zarnopicker >/dev/null
    xdotool key End Return
    finish_picker
    expect_output 'line 200000 of the piped list\n'
}

# A writer that takes its time: no window while it still writes.
slow_lines() {
    local line
    for line in first second third; do
        printf '%s\n' "$line"
        sleep 1
    done
    touch "$SESSION_DIR/writer-done"
}

case_pipe_slow_writer() {
    start_picker_fed slow_lines /dev/stdin TEXT
    wait_window Zarnopicker >/dev/null
    [ -e "$SESSION_DIR/writer-done" ] || fail "the window opened before the writer closed its end"
    xdotool key End Return
    finish_picker
    expect_output 'third\n'
}

set_up() {
    case "$1" in
    no_display | missing_file_first | wayland_socket_closes_no_display) ;;
    *) start_session ;;
    esac
}

run_case "${1:-}" set_up "${1:-}"
