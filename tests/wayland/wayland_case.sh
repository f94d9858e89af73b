#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../support
# One end-to-end case of the shipped picker on a Wayland display and no
# X display:
#   wayland_case.sh CASE
# Each case starts its own headless compositor, runs Zarnopicker on a
# small file, types on it and checks standard output byte for byte, the
# exit status 0, an empty standard error and the window's app id.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sway_session.sh
. "$here/sway_session.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"

# The compositor knows the picker's window by the desktop entry's name.
app_id=org.zarnopicker.Zarnopicker

case_down_return_text() {
    start_picker "$fruit" TEXT
    wait_window "$app_id"
    keys -k Down -k Return
    finish_picker
    expect_output 'banana\n'
}

fruit_lines() {
    cat "$fruit"
}

case_pipe_end_return() {
    start_picker_fed fruit_lines /dev/stdin
    wait_window "$app_id"
    keys -k End -k Return
    finish_picker
    expect_output '4\n'
}

case_escape() {
    start_picker "$fruit" TEXT
    wait_window "$app_id"
    keys -k Escape
    finish_picker
    expect_output ''
}

# Return and Enter press the control that has the focus: after a Tab the
# Cancel button, after a second Tab the list again.
case_return_presses_focused() {
    local keys expected
    while IFS='|' read -r keys expected; do
        start_picker "$fruit"
        wait_window "$app_id"
        # shellcheck disable=SC2086 # the keys as wtype's options
        keys $keys
        finish_picker
        expect_output "$expected"
    done <<'EOF'
-k Tab -k Return|
-k Tab -k KP_Enter|
-k Tab -k Tab -k Down -k Return|2\n
EOF
}

case_cancel_mnemonic() {
    start_picker "$fruit"
    wait_window "$app_id"
    keys -M alt -k c -m alt
    finish_picker
    expect_output ''
}

# The picker's window as the compositor holds it: whether it floats, the
# size of its content, and how far the middle of its container lies from
# the middle of its workspace, across and down.
window_place() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys

def walk(node, workspace):
    if node.get("type") == "workspace":
        workspace = node
    if node.get("app_id") == sys.argv[1]:
        outer, inner, area = node["rect"], node["window_rect"], workspace["rect"]
        floating = "floating" if node["type"] == "floating_con" else "tiled"
        print(floating, inner["width"], inner["height"],
              outer["x"] + outer["width"] // 2 - (area["x"] + area["width"] // 2),
              outer["y"] + outer["height"] // 2 - (area["y"] + area["height"] // 2))
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, workspace)

walk(json.load(sys.stdin), None)
sys.exit(1)
' "$app_id"
}

# With sway's stock configuration and the package's rules in the place of
# the files it includes, the window floats at the size it asks for,
# centred in its workspace, instead of being tiled over the output.
floats_centred() {
    local floating width height across down
    read -r floating width height across down <<<"$(window_place)" || return 1
    [ "$floating" = floating ] && ((width >= 316 && width <= 324 && height >= 236 && height <= 244)) &&
        ((across >= -2 && across <= 2 && down >= -2 && down <= 2))
}

case_floats_with_stock_config() {
    start_picker "$fruit" WIDTH 320 HEIGHT 240
    wait_window "$app_id"
    # The toolkit may size the window again once the compositor has told
    # it how the window is decorated.
    wait_for floats_centred ||
        fail "the window is $(window_place) (how it is held, its size, how far off the middle across and down)"
    keys -k Escape
    finish_picker
    expect_output ''
}

# The compositor gone while the window is open ends the picker as its
# close gadget would: nothing printed, status 0.
case_compositor_gone() {
    start_picker "$fruit" TEXT
    wait_window "$app_id"
    kill "$COMPOSITOR_PID"
    wait "$COMPOSITOR_PID" 2>/dev/null
    COMPOSITOR_PID=
    finish_picker
    expect_output ''
}

set_up() {
    case $1 in
    floats_with_stock_config) start_session stock ;;
    *) start_session ;;
    esac
}

run_case "${1:-}" set_up "${1:-}"
