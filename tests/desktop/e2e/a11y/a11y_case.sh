#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../../support
# One end-to-end case of the picker as a screen reader meets it:
#   a11y_case.sh CASE
# Each case starts its own desktop (the desktop cases' harness), a private
# session bus and on it the accessibility bus launcher, with accessibility
# switched on as a screen reader switches it on; it reads the picker's
# window over that bus, works it from there, and checks what the picker
# printed, its exit status 0 and an empty standard error.
#
# Needs: ZP_PICKER, ZP_SNAPSHOT (as the desktop cases), python3-pyatspi
# and at-spi2-core.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../support/x_session.sh
. "$here/../../../support/x_session.sh"
# shellcheck source=../dock/dock_lines.sh
. "$here/../dock/dock_lines.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"
[ -x "${ZP_SNAPSHOT:-}" ] || fail "ZP_SNAPSHOT does not name window_snapshot"

# pyatspi is a Debian package: the system's interpreter has it, whatever
# python3 comes first on the PATH.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

fruit="$SESSION_DIR/fruit.txt"
printf 'apple\nbanana\ncherry\n' >"$fruit"

LAUNCHER_PID=

# The launcher starts the accessibility bus as its child, and that bus
# starts the registry; all carry this mark, so that what outlives the
# launcher can be waited for and, failing that, ended by its pid.
a11y_processes() {
    grep -lzxF "ZP_A11Y_MARK=$SESSION_DIR" /proc/[0-9]*/environ 2>/dev/null | tr -dc '0-9\n'
}

start_a11y() {
    [ -x "$launcher" ] || fail "at-spi2-core is not installed"
    "$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
    ZP_A11Y_MARK=$SESSION_DIR "$launcher" --launch-immediately --a11y=1 >"$SESSION_DIR/launcher.log" 2>&1 &
    LAUNCHER_PID=$!
    # Asking the name itself would have the bus start a launcher of its
    # own while ours is still starting; the two would set up different
    # accessibility buses, and the picker and the reader could each take
    # another one.
    wait_for a11y_bus_owned || fail "the accessibility bus did not start: $(tail -n 5 "$SESSION_DIR/launcher.log")"
}

a11y_bus_owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true
}

stop_a11y() {
    [ -n "$LAUNCHER_PID" ] || return 0
    kill "$LAUNCHER_PID" 2>/dev/null
    wait "$LAUNCHER_PID" 2>/dev/null
    LAUNCHER_PID=
    WAIT_LIMIT=5 wait_for no_a11y_processes && return 0
    # shellcheck disable=SC2046 # one pid a word
    kill $(a11y_processes) 2>/dev/null
}

no_a11y_processes() {
    [ -z "$(a11y_processes)" ]
}
trap 'stop_a11y; stop_bus; stop_session' EXIT

# Runs one command of accessible_tree.py, its output in a file named
# after the command; on failure, fails with the message given and that
# output.
tree() {
    local command=$1 message=$2
    shift 2
    timeout 60 "$python" "$here/accessible_tree.py" "$command" "$@" >"$SESSION_DIR/$command" 2>&1 ||
        fail "$message$(cat "$SESSION_DIR/$command")"
}

# Compares the window's outline with the lines given.
expect_outline() {
    local title=$1 expected
    shift
    expected=$(printf '%s\n' "$@")
    tree outline "the window could not be read: " "$title"
    [ "$(cat "$SESSION_DIR/outline")" = "$expected" ] ||
        fail "the window reads otherwise: expected
$expected
got
$(cat "$SESSION_DIR/outline")"
}

press() {
    tree press "could not press $2 \"$3\": " "$@"
}

expect_current() {
    tree current "" "$@"
}

# The list is named by the window's title, the button by its label with
# the mnemonic mark taken out, and every menu item is there with its key
# and does what it does from the keyboard: About opens the requester,
# whose button is pressed from here too, and Quit ends the picker.
case_names() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    expect_outline Zarnopicker \
        'frame "Zarnopicker"' \
        '  menu item "Project"' \
        '    menu item "About..." Ctrl+?' \
        '    menu item "Iconify" Ctrl+I' \
        '    menu item "Quit" Ctrl+Q' \
        '  list "Zarnopicker"' \
        '    list item "apple"' \
        '    list item "banana"' \
        '    list item "cherry"' \
        '  push button "Cancel" Alt+C'
    press Zarnopicker "menu item" About...
    wait_window "About Zarnopicker" >/dev/null
    press "About Zarnopicker" "push button" Continue
    wait_gone "About Zarnopicker"
    press Zarnopicker "menu item" Quit
    finish_picker
    expect_output ''
}

# A title of the script's own names the list as it stands, & and _
# included; the translated button loses its mark as the built-in one does.
case_title_translated() {
    LC_ALL='' LC_MESSAGES='' LANG=de_DE.UTF-8 start_picker "$fruit" TITLE "Obst & Gemüse_1" TEXT
    # Where the machine lacks the German locale data, the legacy window
    # name that xdotool matches holds the title's UTF-8 bytes as Latin-1;
    # the accessible name below is checked exactly.
    wait_window "Obst & Gem.*se_1" >/dev/null
    expect_outline "Obst & Gemüse_1" \
        'frame "Obst & Gemüse_1"' \
        '  menu item "Projekt"' \
        '    menu item "Über..." Ctrl+?' \
        '    menu item "Ikonifizieren" Ctrl+I' \
        '    menu item "Beenden" Ctrl+B' \
        '  list "Obst & Gemüse_1"' \
        '    list item "apple"' \
        '    list item "banana"' \
        '    list item "cherry"' \
        '  push button "Abbrechen" Alt+A'
    press "Obst & Gemüse_1" "push button" Abbrechen
    finish_picker
    expect_output ''
}

# The entry the user is on is the selected item and has the focus, at
# the start and after a move from the keyboard.
case_current_item() {
    start_picker "$fruit"
    wait_window Zarnopicker >/dev/null
    expect_current Zarnopicker apple
    xdotool key Down
    expect_current Zarnopicker banana
    xdotool key Return
    finish_picker
    expect_output '2\n'
}

# The list answers what is selected, as a table and, from the toolkit's
# 6.5 on, through its selection too; a reader that selects an entry
# makes it current, and picking it chooses it.
case_selection_and_pick() {
    start_picker "$fruit" TEXT
    wait_window Zarnopicker >/dev/null
    tree selected "" Zarnopicker apple
    expected=Table
    [ "$(printf '%s\n' 6.5 "${ZP_QT_VERSION:?}" | sort -V | head -n1)" = 6.5 ] && expected=$'Table\nSelection'
    [ "$(cat "$SESSION_DIR/selected")" = "$expected" ] ||
        fail "the list answers through $(paste -sd' ' "$SESSION_DIR/selected"), not $(paste -sd' ' <<<"$expected")"
    xdotool key Down
    tree selected "" Zarnopicker banana
    press Zarnopicker "list item" cherry
    finish_picker
    expect_output 'cherry\n'
}

# A row cut at the list's edge holds its whole line in its tooltip and in
# its description; a reader reads it whole from its text.
case_cut_row_tooltip() {
    local long="a line that runs well past the right edge of the picker's narrow list"
    printf 'short\n%s\n' "$long" >"$SESSION_DIR/wide.txt"
    start_picker "$SESSION_DIR/wide.txt"
    w=$(wait_window Zarnopicker)
    tree read "the row could not be read: " Zarnopicker "$long"
    [ "$(cat "$SESSION_DIR/read")" = "$long"$'\n'"$long" ] ||
        fail "the row reads \"$(cat "$SESSION_DIR/read")\", not its line and the line again as its description"
    read -r top height <<<"$("$ZP_SNAPSHOT" --rows "$w")" || fail "no highlighted entry in the list"
    xdotool mousemove --window "$w" 40 $((top + height + height / 2))
    tree tip "" "$long"
    xdotool key Escape
    finish_picker
    expect_output ''
}

# The user's bus in the runtime directory, given without an address, is
# where the picker finds the accessibility bus too.
case_runtime_dir_bus() {
    start_picker_without_address "$fruit"
    wait_window Zarnopicker >/dev/null
    press Zarnopicker "push button" Cancel
    finish_picker
    expect_output ''
}

set_up() {
    start_session
    case "$1" in
    runtime_dir_bus) start_bus "unix:path=$XDG_RUNTIME_DIR/bus" ;;
    *) start_bus ;;
    esac
    start_a11y
}

run_case "${1:-}" set_up "${1:-}"
