# shellcheck shell=bash
# What the cases of the screens a user names share, on the desktop that
# the harness sourced before this one starts: the names the completion
# offers after PUBSCREEN, and the README's recipe for the monitor with the
# pointer, run with the picker on PATH.
# Needs: ZP_PICKER (the Zarnopicker executable), ZP_COMPLETION (the completion file).

# shellcheck source=../support/readme_blocks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/readme_blocks.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"
[ -r "${ZP_COMPLETION:-}" ] || fail "ZP_COMPLETION does not name the completion file"

# What completing "Zarnopicker list.txt PUBSCREEN " offers, sorted, on one
# line with spaces between.
completed_screens() {
    (
        # shellcheck source=/dev/null
        . "$ZP_COMPLETION"
        # compopt works only while readline completes.
        # shellcheck disable=SC2317 # called by the completion
        compopt() { :; }
        COMP_WORDS=(Zarnopicker list.txt PUBSCREEN '') COMP_CWORD=3 COMPREPLY=()
        _zarnopicker Zarnopicker '' PUBSCREEN
        printf '%s\n' "${COMPREPLY[@]}"
    ) | LC_ALL=C sort | paste -sd' '
}

# Starts the README's Nth recipe block as start_picker starts the picker,
# in a folder that holds the sample list as list.txt, with a Zarnopicker
# on PATH that keeps its arguments (on one line, in
# $SESSION_DIR/arguments) and runs the picker. The block ends by printing
# the choice.
start_recipe() {
    local work=$SESSION_DIR/recipe
    mkdir -p "$work/bin"
    # shellcheck disable=SC2154 # the sample list of the harness
    cp "$fruit" "$work/list.txt"
    cat >"$work/bin/Zarnopicker" <<EOF
#!/bin/sh
echo "\$*" >"$SESSION_DIR/arguments"
exec "$ZP_PICKER" "\$@"
EOF
    chmod +x "$work/bin/Zarnopicker"
    {
        echo "cd '$work' || exit 1"
        readme_block "On the monitor with the pointer" "$1"
        cat <<'EOF'
printf '%s\n' "$choice"
EOF
    } >"$work/recipe.sh"
    grep -q 'Zarnopicker list.txt' "$work/recipe.sh" || fail "the README has no recipe block $1"
    PATH="$work/bin:$PATH" ZP_PICKER=sh start_picker "$work/recipe.sh"
}

# expect_arguments TEXT: what the recipe gave the picker.
expect_arguments() {
    local given
    given=$(cat "$SESSION_DIR/arguments" 2>/dev/null)
    [ "$given" = "$1" ] || fail "the recipe ran Zarnopicker $given, not $1"
}
