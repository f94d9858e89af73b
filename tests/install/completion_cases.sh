#!/usr/bin/env bash
# Drives the bash completion as bash does: COMP_WORDS and COMP_CWORD set
# (with "=" a word of its own, as bash splits KEY=value), the completion
# function called, COMPREPLY and the options it asked for compared.
# Needs: ZP_COMPLETION (the completion file).
set -u

[ -r "${ZP_COMPLETION:-}" ] || {
    echo "FAIL: ZP_COMPLETION does not name the completion file" >&2
    exit 1
}

dir=$(mktemp -d "${TMPDIR:-/tmp}/zp-completion.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# A folder to complete file names in; "TEXT.list" shows that the first
# argument is a file even when it reads like a keyword.
mkdir "$dir/files" "$dir/files/fruit basket"
touch "$dir/files/fruit.txt" "$dir/files/TEXT.list"
# Stand-ins for the tools that tell the desktop's outputs. xrandr lists
# the monitors of an X display: two the server made for its outputs, and
# two a user set up (xrandr --setmonitor), one without an output and one
# that spans two.
mkdir "$dir/bin"
cat >"$dir/bin/xrandr" <<'EOF'
#!/bin/sh
[ "$1" = --listmonitors ] || exit 1
echo "Monitors: 4"
echo " 0: +*HDMI-1 1920/527x1080/296+0+0  HDMI-1"
echo " 1: +DP-2 1280/338x1024/270+1920+0  DP-2"
echo " 2: Left 960/264x1080/296+0+0 "
echo " 3: Wall 3840/1054x1080/296+3200+0  DP-3 DP-4"
EOF
# sway tells two outputs in use and one turned off, unless its socket is gone.
cat >"$dir/bin/swaymsg" <<'EOF'
#!/bin/sh
[ "$*" = "-p -t get_outputs" ] && [ "$SWAYSOCK" != /gone ] || exit 1
cat <<'OUTPUTS'
Output eDP-1 'Sharp Corporation 0x14F9 0x00000000' (focused)
  Current mode: 2256x1504 @ 59.999 Hz
  Position: 0,0
  Scale factor: 1.500000
  Workspace: 1

Output HDMI-A-1 'Unknown Unknown Unknown' (disabled)

Output DP-1 'Dell Inc. DELL U2720Q 0x00000000'
  Current mode: 3840x2160 @ 60.000 Hz
  Position: 1504,0
  Workspace: 2
OUTPUTS
EOF
# Another wlroots compositor tells two enabled outputs and one disabled;
# a compositor of another kind does not answer.
cat >"$dir/bin/wlr-randr" <<'EOF'
#!/bin/sh
[ "$WAYLAND_DISPLAY" = wayland-wlroots ] || {
    echo "compositor doesn't support wlr-output-management-unstable-v1" >&2
    exit 1
}
cat <<'HEADS'
HDMI-A-2 "Samsung Electric Company U28E590 (HDMI-A-2)"
  Physical size: 610x350 mm
  Enabled: yes
  Modes:
    3840x2160 px, 60.000000 Hz (preferred, current)
  Position: 0,0
  Transform: normal
  Scale: 2.000000
eDP-2 "Unknown (eDP-2)"
  Enabled: no
  Modes:
    1920x1080 px, 60.000000 Hz (preferred)
DP-3 "Unknown (DP-3)"
  Enabled: yes
  Modes:
    1920x1080 px, 60.000000 Hz (current)
HEADS
EOF
chmod +x "$dir/bin/xrandr" "$dir/bin/swaymsg" "$dir/bin/wlr-randr"
PATH="$dir/bin:$PATH"
cd "$dir/files" || exit 1

# shellcheck source=/dev/null
. "$ZP_COMPLETION"
function=$(complete -p Zarnopicker 2>/dev/null | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || {
    echo "FAIL: the file registers no completion function for Zarnopicker" >&2
    exit 1
}

# compopt works only while readline completes; here it notes what was asked.
compopt() {
    options+=("$*")
}

failures=0
# check ENVIRONMENT WORDS EXPECTED OPTIONS: ENVIRONMENT the display
# variables set (NAME=value, with spaces between them; the others unset);
# WORDS the words of the line with "|" between them, the last one being
# completed; EXPECTED the replies, sorted, with "|" between them.
check() {
    local environment=$1 line=$2 expected=$3 expected_options=$4 options=() got assignment
    local -a COMP_WORDS COMPREPLY
    local COMP_CWORD
    local -x DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM
    for assignment in $environment; do
        local -x "$assignment"
    done
    IFS='|' read -r -a COMP_WORDS <<<"$line"
    [[ $line == *'|' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function" Zarnopicker "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [[ $got != "$expected" || "${options[*]}" != "$expected_options" ]]; then
        echo "FAIL: completing \"$line\" ($environment): got \"$got\" with options \"${options[*]}\"," \
            "expected \"$expected\" with options \"$expected_options\"" >&2
        failures=$((failures + 1))
    fi
}

# The file: names of files and folders, never keywords.
check "" 'Zarnopicker|fr' 'fruit basket|fruit.txt' '-o filenames'
check "" 'Zarnopicker|TE' 'TEXT.list' '-o filenames'
check "" 'Zarnopicker|nothing' '' '-o filenames'

# Keywords after the file, in either case as typed; one that takes a
# value gets no space after its "=".
check "" 'Zarnopicker|fruit.txt|' 'HEIGHT=|PUBSCREEN=|TEXT|TITLE=|WIDTH=' ''
check "" 'Zarnopicker|fruit.txt|te' 'TEXT' ''
check "" 'Zarnopicker|fruit.txt|T' 'TEXT|TITLE=' ''
check "" 'Zarnopicker|fruit.txt|wid' 'WIDTH=' '-o nospace'
check "" 'Zarnopicker|fruit.txt|P' 'PUBSCREEN=' '-o nospace'
check "" 'Zarnopicker|fruit.txt|WIDTH|300|' 'HEIGHT=|PUBSCREEN=|TEXT|TITLE=|WIDTH=' ''
check "" 'Zarnopicker|fruit.txt|fr' '' ''

# Values: numbers and titles are the user's; screens are the ones there are.
check "" 'Zarnopicker|fruit.txt|WIDTH|=' '' ''
check "" 'Zarnopicker|fruit.txt|HEIGHT|' '' ''
check "" 'Zarnopicker|fruit.txt|TITLE|=|F' '' ''
check "" 'Zarnopicker|fruit.txt|Width|=|' '' ''
check "" 'Zarnopicker|fruit.txt|PUBSCREEN|=' 'Terminal|Workbench' ''
check "" 'Zarnopicker|fruit.txt|PUBSCREEN|=|W' 'Workbench' ''
check "" 'Zarnopicker|fruit.txt|pubscreen|' 'Terminal|Workbench' ''

# The outputs, from the display the picker would open on: X11 monitors by
# their names, whether they show one output, none or two.
check "DISPLAY=:7" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-2|HDMI-1|Left|Terminal|Wall|Workbench' ''
check "DISPLAY=:7" 'Zarnopicker|fruit.txt|PUBSCREEN|=|H' 'HDMI-1' ''
check "DISPLAY=:7" 'Zarnopicker|fruit.txt|TEXT|pubscreen|=|D' 'DP-2' ''
# Wayland first, as the picker prefers it: sway's outputs in use, then
# those wlr-randr tells enabled.
sway="WAYLAND_DISPLAY=wayland-1 SWAYSOCK=/run/user/1000/sway-ipc.sock DISPLAY=:7"
check "$sway" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-1|Terminal|Workbench|eDP-1' ''
check "$sway" 'Zarnopicker|fruit.txt|PUBSCREEN|=|e' 'eDP-1' ''
check "$sway QT_QPA_PLATFORM=wayland;xcb" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-1|Terminal|Workbench|eDP-1' ''
check "WAYLAND_DISPLAY=wayland-wlroots" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-3|HDMI-A-2|Terminal|Workbench' ''
check "WAYLAND_DISPLAY=wayland-wlroots SWAYSOCK=/gone" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-3|HDMI-A-2|Terminal|Workbench' ''
# The X display when the picker is told to use it, or when the compositor
# tells nothing and XWayland names the outputs.
check "$sway QT_QPA_PLATFORM=xcb" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-2|HDMI-1|Left|Terminal|Wall|Workbench' ''
check "WAYLAND_DISPLAY=wayland-0 DISPLAY=:7" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-2|HDMI-1|Left|Terminal|Wall|Workbench' ''
check "WAYLAND_DISPLAY=wayland-0" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'Terminal|Workbench' ''

if ((failures > 0)); then
    exit 1
fi
echo "PASS: completion"
