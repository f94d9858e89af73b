# shellcheck shell=bash source-path=SCRIPTDIR/../support
# A private Wayland desktop for one end-to-end case: sway on its headless
# backend with no X server at all (Xwayland is off), and helpers that
# drive the picker with wtype and read the compositor's tree with swaymsg.
# Sourced by wayland_case.sh.
#
# sway will not run as root. Run by root, it runs under a uid of its own
# that no account uses, with its runtime directory inside the case's
# directory; the picker and the tools stay with the caller, who reaches
# the compositor's sockets by their paths.
#
# Needs: ZP_PICKER (the Zarnopicker executable).

# shellcheck source=../support/session_dir.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/session_dir.sh"
new_session_dir zp-wayland
# shellcheck source=../support/picker_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/picker_session.sh"
COMPOSITOR_DIR="$SESSION_DIR/compositor"
TOOLKIT_LEAKS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../memcheck" && pwd)/toolkit.lsan"
COMPOSITOR_PID=
KEYBOARD_PID=

stop_session() {
    stop_picker
    [ -n "$KEYBOARD_PID" ] && kill "$KEYBOARD_PID" 2>/dev/null
    [ -n "$COMPOSITOR_PID" ] && kill "$COMPOSITOR_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$SESSION_DIR"
}
trap stop_session EXIT

# A uid with neither an account nor a group, from the top of the range
# Debian keeps for accounts made on demand.
unused_uid() {
    local uid
    for ((uid = 64999; uid >= 60000; uid--)); do
        getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null || {
            echo "$uid"
            return 0
        }
    done
    return 1
}

# What runs sway as someone other than root, in COMPOSITOR_AS; the
# compositor's directory becomes that user's.
compositor_user() {
    COMPOSITOR_AS=()
    [ "$(id -u)" = 0 ] || return 0
    command -v setpriv >/dev/null || fail "setpriv is not installed"
    local uid
    uid=$(unused_uid) || fail "no free uid to run the compositor under"
    chown -R "$uid:$uid" "$COMPOSITOR_DIR"
    # It passes through the case's directory to its own, and so through
    # every directory above.
    chmod 711 "$SESSION_DIR"
    setpriv --reuid="$uid" --regid="$uid" --clear-groups test -x "$COMPOSITOR_DIR" ||
        fail "uid $uid cannot reach $COMPOSITOR_DIR: the temporary directory must be open to other users"
    COMPOSITOR_AS=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
}

# The compositor's configuration: Xwayland off and nothing else or, given
# "stock", the sway package's own configuration, with the files it would
# include from /etc/sway/config.d replaced by the picker package's rules
# (ZP_SWAY_RULES). Its wallpaper and its bar are left out: the wallpaper
# comes from a package sway only recommends, where that is missing sway
# puts up a bar of its own to say so, and a bar takes its room from the
# workspace when it is drawn, which may be after the window is placed.
write_config() {
    printf 'xwayland disable\n' >"$COMPOSITOR_DIR/config"
    [ "${1:-}" = stock ] || return 0
    [ -f /etc/sway/config ] || fail "sway's stock configuration is missing"
    [ -f "${ZP_SWAY_RULES:-}" ] || fail "ZP_SWAY_RULES does not name the package's sway rules"
    grep -qx 'include /etc/sway/config.d/\*' /etc/sway/config || fail "sway's stock configuration includes no config.d"
    mkdir "$COMPOSITOR_DIR/config.d"
    cp "$ZP_SWAY_RULES" "$COMPOSITOR_DIR/config.d/"
    sed -e "s|^include /etc/sway/config.d/\*\$|include $COMPOSITOR_DIR/config.d/*|" -e '/^output .* bg /d' \
        -e '/^bar {$/,/^}$/d' /etc/sway/config >>"$COMPOSITOR_DIR/config"
}

#   start_session [plain|stock]
start_session() {
    for tool in sway swaymsg wtype; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    mkdir -m 700 "$COMPOSITOR_DIR"
    write_config "${1:-}"
    compositor_user
    env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$COMPOSITOR_DIR" XDG_RUNTIME_DIR="$COMPOSITOR_DIR" XDG_CONFIG_HOME="$COMPOSITOR_DIR" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${COMPOSITOR_AS[@]}" sway -c "$COMPOSITOR_DIR/config" >"$SESSION_DIR/sway.log" 2>&1 &
    COMPOSITOR_PID=$!
    local display
    WAIT_LIMIT=60 wait_for compositor_answers || fail "sway did not start: $(tail -n 5 "$SESSION_DIR/sway.log")"
    export SWAYSOCK
    # The picker sees this display alone, by the path of its socket.
    unset DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
    export WAYLAND_DISPLAY=$display
    # The headless seat has no keyboard of its own. A client binds the
    # seat's keyboard when it starts, or only after a while once one is
    # added; a keyboard held here from the start is there for the picker
    # to bind at its own start, and it has one when its window takes the
    # focus.
    wtype -s 600000 &
    KEYBOARD_PID=$!
    wait_for seat_has_keyboard || fail "the seat got no keyboard"
    # A build with sanitizers reports at exit what the toolkit's Wayland
    # plugin never frees (see toolkit.lsan); the stacks it matches
    # run through libraries built without frame pointers, so they are
    # taken the slow way.
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$TOOLKIT_LEAKS:print_suppressions=0:fast_unwind_on_malloc=0"
}

# sway's sockets are there and it answers on the one for its commands;
# leaves the display's socket in display and the other in SWAYSOCK.
compositor_answers() {
    kill -0 "$COMPOSITOR_PID" 2>/dev/null || fail "sway ended at its start: $(tail -n 5 "$SESSION_DIR/sway.log")"
    display=$(first_socket "wayland-*") && SWAYSOCK=$(first_socket "sway-ipc.*.sock") &&
        swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1
}

seat_has_keyboard() {
    swaymsg -t get_seats | /usr/bin/python3 -c '
import json, sys
sys.exit(0 if any(seat["capabilities"] & 2 for seat in json.load(sys.stdin)) else 1)
'
}

# The path of the first socket in the compositor's directory whose name
# matches the pattern.
first_socket() {
    local socket
    for socket in "$COMPOSITOR_DIR"/$1; do
        [ -S "$socket" ] && echo "$socket" && return 0
    done
    return 1
}

# The app ids of the windows the compositor shows, one a line ("null" for
# a window without one).
app_ids() {
    swaymsg -t get_tree | sed -n 's/^ *"app_id": "\{0,1\}\([^",]*\)"\{0,1\},\{0,1\}$/\1/p'
}

# Waits until the compositor has focused a window with that app id. Fails
# at once when it shows windows that all have another one.
wait_window() {
    wait_for focused "$1" ||
        fail "no window with the app id $1 has the focus (app ids: \"$(app_ids)\"; stderr: $(cat "$SESSION_DIR/stderr"))"
}

focused() {
    local ids
    swaymsg "[con_id=__focused__ app_id=\"$1\"] nop" >/dev/null 2>&1 && return 0
    ids=$(app_ids)
    [ -n "$ids" ] && ! grep -qxF "$1" <<<"$ids" && fail "the windows' app ids are \"$ids\", not $1"
    return 1
}

# Types on the focused window with wtype's options. Each wtype brings a
# keyboard of its own, and the compositor takes the keyboard focus off the
# window and gives it back as it makes that keyboard the seat's; the
# toolkit settles the window's focus after that in its own time, and a key
# that comes meanwhile is lost. Nothing of that can be seen from outside
# the picker, so wtype pauses before its first key.
keys() {
    wtype -s 800 "$@" || fail "wtype could not type $*"
}
