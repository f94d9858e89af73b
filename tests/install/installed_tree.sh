#!/usr/bin/env bash
# One case of the installed tree: `cmake --install` of the build into a
# scratch prefix, and a look at what a user gets there.
#   installed_tree.sh CASE
# Needs: ZP_BUILD (the build tree), ZP_PICKER (the Zarnopicker built there).
set -u

# shellcheck source=../support/run_case.sh
. "$(dirname "$0")/../support/run_case.sh"

[ -f "${ZP_BUILD:-}/CMakeCache.txt" ] || fail "ZP_BUILD does not name a build tree"
[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the built Zarnopicker"

dir=$(mktemp -d "${TMPDIR:-/tmp}/zp-installed.XXXXXX")
trap 'rm -rf "$dir"' EXIT
prefix=$dir/prefix
# cmake writes the list of the files it installed into the build tree,
# where the install of a case running beside this one would overwrite it:
# each case installs under a lock and keeps its own copy of the list.
{
    flock 9 || fail "could not lock the build tree for the install"
    cmake --install "$ZP_BUILD" --prefix "$prefix" >"$dir/install.log" 2>&1 ||
        fail "cmake --install failed: $(tail -n 5 "$dir/install.log")"
    cp "$ZP_BUILD/install_manifest.txt" "$dir/install_manifest.txt" || fail "cmake --install wrote no install_manifest.txt"
} 9>"$ZP_BUILD/install.lock"

desktop_file=$prefix/share/applications/org.zarnopicker.Zarnopicker.desktop
completion=$prefix/share/bash-completion/completions/Zarnopicker

case_layout() {
    local expected=$dir/expected actual=$dir/actual language
    {
        echo bin/Zarnopicker
        echo etc/sway/config.d/zarnopicker.conf
        echo lib/zarnopicker/screens/zarnopicker-desktop.so
        echo libexec/zarnopicker/Zarnopicker-sim
        echo share/applications/org.zarnopicker.Zarnopicker.desktop
        echo share/bash-completion/completions/Zarnopicker
        echo share/doc/zarnopicker/README.md
        echo share/doc/zarnopicker/changelog.gz
        echo share/doc/zarnopicker/copyright
        echo share/doc/zarnopicker/docs/desktop-window-deutsch.png
        echo share/doc/zarnopicker/docs/desktop-window.png
        echo share/doc/zarnopicker/docs/scenario.md
        echo share/doc/zarnopicker/examples/pick-line.sh
        echo share/icons/hicolor/scalable/apps/org.zarnopicker.Zarnopicker.svg
        echo share/man/man1/Zarnopicker.1.gz
        for language in deutsch español français italiano svenska; do
            echo "share/zarnopicker/catalogs/$language/Zarnopicker.catalog"
        done
    } | LC_ALL=C sort >"$expected"
    (cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$actual"
    diff -u "$expected" "$actual" >"$dir/diff" || fail "the installed files differ: $(cat "$dir/diff")"
    local program
    for program in bin/Zarnopicker libexec/zarnopicker/Zarnopicker-sim; do
        [ -x "$prefix/$program" ] || fail "$program is not executable"
    done
}

# The installed programs run from their new place: the command prints the
# same usage line as the one built (without arguments it needs no display),
# and the simulated one picks a line.
case_installed_command() {
    local usage built
    usage=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/Zarnopicker" </dev/null 2>&1)
    built=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ZP_PICKER" </dev/null 2>&1)
    [[ $usage == "Zarnopicker: Usage "* && $usage == "$built" ]] ||
        fail "the installed Zarnopicker printed \"$usage\", the built one \"$built\""
    printf 'apple\nbanana\n' >"$dir/list.txt"
    printf 'wake select 1\n' >"$dir/pick.scn"
    usage=$(ZARNOPICKER_SCENARIO="$dir/pick.scn" "$prefix/libexec/zarnopicker/Zarnopicker-sim" "$dir/list.txt" TEXT)
    [ "$usage" = banana ] || fail "the installed Zarnopicker-sim printed \"$usage\""
}

# The installed README's links and pictures lead to files installed beside
# it; those of "Developing" lead into the source tree, for whoever has it.
case_readme_links() {
    local docs=$prefix/share/doc/zarnopicker target missing=()
    while IFS= read -r target; do
        [ -e "$docs/$target" ] || missing+=("$target")
    done < <(awk '/^## / { developing = ($0 == "## Developing") } !developing' "$docs/README.md" |
        grep -oE '\]\([^)#]+\)' | sed 's/^](//; s/)$//' | grep -vE '^[a-z]+:')
    [ ${#missing[@]} -eq 0 ] || fail "the installed README links what is not installed: ${missing[*]}"
    grep -q '](docs/scenario.md)' "$docs/README.md" || fail "the installed README no longer links docs/scenario.md"
}

# The uninstall script removes every file the install listed, then the
# folders that are the program's own, but neither a file of the user's in
# one of them (with its folders) nor what other programs have beside it.
case_uninstall() {
    cp "$ZP_BUILD/uninstall.cmake" "$dir/uninstall.cmake" || fail "the build tree has no uninstall.cmake"
    mkdir -p "$prefix/share/zarnopicker/catalogs/klingon"
    touch "$prefix/share/zarnopicker/catalogs/klingon/Zarnopicker.catalog" "$prefix/bin/other-program"
    cmake -P "$dir/uninstall.cmake" >"$dir/uninstall.log" 2>&1 || fail "the uninstall failed: $(cat "$dir/uninstall.log")"
    local left
    left=$(cd "$prefix" && find . -mindepth 1 \( -type f -o -path '*zarnopicker*' \) -printf '%P\n' | LC_ALL=C sort | paste -sd' ')
    [ "$left" = "bin/other-program share/zarnopicker share/zarnopicker/catalogs share/zarnopicker/catalogs/klingon share/zarnopicker/catalogs/klingon/Zarnopicker.catalog" ] ||
        fail "after the uninstall the prefix holds: $left"
    # Once more, with nothing left to remove.
    cmake -P "$dir/uninstall.cmake" >"$dir/uninstall.log" 2>&1 || fail "the second uninstall failed: $(cat "$dir/uninstall.log")"
    rm "$dir/install_manifest.txt"
    ! cmake -P "$dir/uninstall.cmake" >"$dir/uninstall.log" 2>&1 || fail "the uninstall without a manifest succeeded"
    grep -q 'install_manifest.txt' "$dir/uninstall.log" || fail "the uninstall without a manifest said: $(cat "$dir/uninstall.log")"
}

case_man_page() {
    local page=$prefix/share/man/man1/Zarnopicker.1.gz warnings text
    command -v man >/dev/null || fail "man is not installed"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about the page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    local heading
    for heading in NAME SYNOPSIS KEYWORDS "OUTPUT AND EXIT STATUS" TERMINAL DOCK LANGUAGES ENVIRONMENT FILES EXAMPLES; do
        grep -qx "$heading" <<<"$text" || fail "the page has no section $heading"
    done
    local word
    for word in TEXT WIDTH HEIGHT TITLE PUBSCREEN DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANG XDG_DATA_HOME XDG_DATA_DIRS; do
        grep -qw -- "$word" <<<"$text" || fail "the page never names $word"
    done
}

case_desktop_entry() {
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"
    desktop-file-validate "$desktop_file" >"$dir/validate" 2>&1 || fail "desktop-file-validate: $(cat "$dir/validate")"
    [ ! -s "$dir/validate" ] || fail "desktop-file-validate: $(cat "$dir/validate")"
    grep -qx 'NoDisplay=true' "$desktop_file" || fail "the desktop entry is shown in menus"
    local command icon
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_file")
    [ -x "$prefix/bin/$command" ] || fail "the desktop entry runs \"$command\", which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$desktop_file")
    [ "$icon" = org.zarnopicker.Zarnopicker ] || fail "the desktop entry's icon is \"$icon\""
    [ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the icon $icon is not in the hicolor theme"
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "the icon is no SVG picture"
}

# bash-completion loads a command's completion on first use from
# share/bash-completion/completions under each folder of XDG_DATA_DIRS.
case_completion_found() {
    local loader=/usr/share/bash-completion/bash_completion
    [ -r "$loader" ] || fail "bash-completion is not installed"
    # shellcheck disable=SC2016 # the inner script expands its own arguments
    env -i PATH="$PATH" HOME="$dir" XDG_DATA_DIRS="$prefix/share" BASH_COMPLETION_USER_DIR="$dir/none" \
        bash --norc --noprofile -c '
            . "$1" >/dev/null 2>&1
            if declare -F _comp_load >/dev/null; then _comp_load -- Zarnopicker; else __load_completion Zarnopicker; fi
            complete -p Zarnopicker' bash "$loader" >"$dir/complete" 2>&1
    grep -q -- '-F _zarnopicker Zarnopicker$' "$dir/complete" ||
        fail "bash-completion did not load the completion: $(cat "$dir/complete")"
}

case_completion() {
    ZP_COMPLETION=$completion bash "$(dirname "$0")/completion_cases.sh" || fail "completion cases failed"
}

run_case "${1:-}"
