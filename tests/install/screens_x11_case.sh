#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../support
# One case of the screens a user names on an X11 desktop of two monitors
# side by side (Xvfb's one output split in two with xrandr, as a desktop
# with two outputs shows them): the completion offers their names, the
# picker opens centred on the monitor it is given, and the README's recipe
# opens it on the monitor with the pointer.
#   screens_x11_case.sh CASE
# Needs: ZP_PICKER (the Zarnopicker executable), ZP_SNAPSHOT (window_snapshot),
# ZP_COMPLETION (the completion file).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/x_session.sh
. "$here/../support/x_session.sh"
# shellcheck source=screens.sh
. "$here/screens.sh"

# Xvfb's screen is 1280 pixels wide: LEFT shows its one output, RIGHT
# the other half without one.
two_monitors() {
    start_session
    command -v xrandr >/dev/null || fail "xrandr is not installed"
    { xrandr --setmonitor LEFT 640/169x1024/270+0+0 screen && xrandr --setmonitor RIGHT 640/169x1024/270+640+0 none; } \
        >/dev/null || fail "xrandr could not set up two monitors"
    local monitors
    monitors=$(xrandr --listmonitors | head -n1)
    [ "$monitors" = "Monitors: 2" ] || fail "xrandr lists \"$monitors\""
}

# expect_on MONITOR WINDOW: the window's middle lies on the monitor.
expect_on() {
    local left=0 x y w h middle
    [ "$1" = RIGHT ] && left=640
    read -r x y w h <<<"$(outer_geometry "$2")"
    middle=$((x + w / 2))
    ((middle >= left && middle < left + 640)) || fail "the window at $x,$y (${w}x$h) is not on $1"
}

case_completion_names_open() {
    local offered screen id
    offered=$(completed_screens)
    [ "$offered" = "LEFT RIGHT Terminal Workbench" ] || fail "the completion offers \"$offered\""
    for screen in LEFT RIGHT; do
        start_picker "$fruit" TEXT TITLE "on $screen" PUBSCREEN "$screen"
        id=$(wait_window "on $screen")
        expect_on "$screen" "$id"
        xdotool key Return
        finish_picker
        expect_output 'apple\n'
    done
}

case_recipe_follows_pointer() {
    local monitor x id
    for monitor in RIGHT LEFT; do
        x=300
        [ "$monitor" = RIGHT ] && x=1000
        xdotool mousemove "$x" 500
        start_recipe 1
        id=$(wait_window Zarnopicker)
        expect_on "$monitor" "$id"
        expect_arguments "list.txt TEXT PUBSCREEN $monitor"
        xdotool key Escape
        finish_picker
        expect_output '\n'
    done
}

run_case "${1:-}" two_monitors
