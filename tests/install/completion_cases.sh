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
# An xrandr that lists two monitors, as on a desktop with two outputs.
mkdir "$dir/bin"
cat >"$dir/bin/xrandr" <<'EOF'
#!/bin/sh
[ "$1" = --listmonitors ] || exit 1
echo "Monitors: 2"
echo " 0: +*HDMI-1 1920/527x1080/296+0+0  HDMI-1"
echo " 1: +DP-2 1280/338x1024/270+1920+0  DP-2"
EOF
chmod +x "$dir/bin/xrandr"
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
# check DISPLAY WORDS EXPECTED OPTIONS: WORDS are the words of the line
# with "|" between them, the last one being completed; EXPECTED the
# replies, sorted, with "|" between them.
check() {
    local display=$1 line=$2 expected=$3 expected_options=$4 options=() got
    local -a COMP_WORDS COMPREPLY
    local COMP_CWORD
    IFS='|' read -r -a COMP_WORDS <<<"$line"
    [[ $line == *'|' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    DISPLAY=$display "$function" Zarnopicker "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
    if [[ $got != "$expected" || "${options[*]}" != "$expected_options" ]]; then
        echo "FAIL: completing \"$line\" (DISPLAY=\"$display\"): got \"$got\" with options \"${options[*]}\"," \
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
check ":7" 'Zarnopicker|fruit.txt|PUBSCREEN|' 'DP-2|HDMI-1|Terminal|Workbench' ''
check ":7" 'Zarnopicker|fruit.txt|PUBSCREEN|=|H' 'HDMI-1' ''
check ":7" 'Zarnopicker|fruit.txt|TEXT|pubscreen|=|D' 'DP-2' ''

if ((failures > 0)); then
    exit 1
fi
echo "PASS: completion"
