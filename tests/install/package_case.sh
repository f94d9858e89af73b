#!/usr/bin/env bash
# One case of the Debian package that package_build.sh made in a Release
# tree: a look at the package as Debian's tools and a user see it.
#   package_case.sh CASE
# Needs: ZP_BUILD (the Release tree the package was made in), ZP_SNAPSHOT
# (window_snapshot).
set -u
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/x_session.sh
. "$here/../support/x_session.sh"
dir=$SESSION_DIR

[ -f "${ZP_BUILD:-}/CPackConfig.cmake" ] || fail "ZP_BUILD does not name a build tree with a package set up"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$ZP_BUILD/CPackConfig.cmake")
[ -n "$version" ] || fail "the package has no version"
architecture=$(dpkg --print-architecture)
deb=$ZP_BUILD/package/zarnopicker_${version}_$architecture.deb
[ -f "$deb" ] || fail "no zarnopicker_${version}_$architecture.deb in $ZP_BUILD/package: $(ls "$ZP_BUILD/package" 2>&1)"

case_contents() {
    local expected=$dir/expected actual=$dir/actual language
    {
        echo etc/sway/config.d/zarnopicker.conf
        echo usr/bin/Zarnopicker
        echo usr/lib/zarnopicker/screens/zarnopicker-desktop.so
        echo usr/libexec/zarnopicker/Zarnopicker-sim
        echo usr/share/applications/org.zarnopicker.Zarnopicker.desktop
        echo usr/share/bash-completion/completions/Zarnopicker
        echo usr/share/doc/zarnopicker/README.md
        echo usr/share/doc/zarnopicker/changelog.gz
        echo usr/share/doc/zarnopicker/copyright
        echo usr/share/doc/zarnopicker/docs/desktop-window-deutsch.png
        echo usr/share/doc/zarnopicker/docs/desktop-window.png
        echo usr/share/doc/zarnopicker/docs/scenario.md
        echo usr/share/doc/zarnopicker/examples/pick-line.sh
        echo usr/share/icons/hicolor/scalable/apps/org.zarnopicker.Zarnopicker.svg
        echo usr/share/man/man1/Zarnopicker.1.gz
        for language in deutsch español français italiano svenska; do
            echo "usr/share/zarnopicker/catalogs/$language/Zarnopicker.catalog"
        done
    } | LC_ALL=C sort >"$expected"
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort >"$actual"
    diff -u "$expected" "$actual" >"$dir/diff" || fail "the package's files differ: $(cat "$dir/diff")"
    dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' >"$dir/owners" ||
        fail "files not owned by root: $(cat "$dir/owners")"
    local conffiles
    conffiles=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null)
    [ "$conffiles" = /etc/sway/config.d/zarnopicker.conf ] || fail "the package's conffiles are \"$conffiles\""

    local depends recommends suggests
    depends=$(dpkg-deb --field "$deb" Depends)
    recommends=$(dpkg-deb --field "$deb" Recommends)
    suggests=$(dpkg-deb --field "$deb" Suggests)
    # Computed from the binaries: the toolkit, the terminal library, the C library.
    local library
    for library in libqt6widgets6 libqt6dbus6 libncursesw6 libc6; do
        grep -qw "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    grep -qw qt6-wayland <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
    grep -q platformtheme <<<"$recommends" || fail "Recommends no platform theme: $recommends"
    # What the completion asks for the desktop's outputs.
    grep -qw x11-xserver-utils <<<"$suggests" || fail "Suggests lacks x11-xserver-utils (xrandr): $suggests"
    grep -qw wlr-randr <<<"$suggests" || fail "Suggests lacks wlr-randr: $suggests"
}

# Stripped as Debian strips its programs: no symbols, no debug sections,
# and none of the compiler's notes in .comment and .note.
case_stripped() {
    dpkg -x "$deb" "$dir/root"
    local program sections left
    for program in usr/bin/Zarnopicker usr/lib/zarnopicker/screens/zarnopicker-desktop.so \
        usr/libexec/zarnopicker/Zarnopicker-sim; do
        sections=$(readelf -S -W "$dir/root/$program") || fail "$program is no ELF file"
        grep -q '\] \.text ' <<<"$sections" || fail "readelf lists no sections of $program: $sections"
        left=$(grep -oE '\] (\.symtab|\.debug_[a-z_.]*|\.comment|\.note) ' <<<"$sections" | sed 's/^\] //; s/ $//' | paste -sd' ')
        [ -z "$left" ] || fail "$program keeps $left"
    done
}

# Not a tag, down to the informational and pedantic ones: the hardening
# flags and the stripping show here.
case_lintian() {
    command -v lintian >/dev/null || fail "lintian is not installed"
    # lintian leaves folders of its own in the temporary directory.
    mkdir "$dir/lintian-tmp"
    TMPDIR="$dir/lintian-tmp" lintian --no-cfg --display-info --pedantic --fail-on error,warning,info,pedantic \
        "$deb" >"$dir/lintian" 2>"$dir/lintian.err" ||
        fail "lintian: $(cat "$dir/lintian" "$dir/lintian.err")"
    [ -s "$dir/lintian" ] && fail "lintian: $(cat "$dir/lintian")"
    grep -v 'running with root privileges' "$dir/lintian.err" >&2
    return 0
}

# The programs as the package puts them, unpacked into a scratch root: the
# simulated one picks a line, and the desktop one, on a virtual desktop,
# speaks German with the catalog that came with it (its Cancel button is
# "_Abbrechen" there, so Alt+A cancels; in English Alt+A does nothing and
# the window stays).
case_installed_run() {
    dpkg -x "$deb" "$dir/root"
    printf 'apple\nbanana\ncherry\n' >"$dir/list.txt"
    printf 'wake select 2\n' >"$dir/pick.scn"
    local output
    output=$(ZARNOPICKER_SCENARIO="$dir/pick.scn" "$dir/root/usr/libexec/zarnopicker/Zarnopicker-sim" "$dir/list.txt" TEXT)
    [ "$output" = cherry ] || fail "the packaged Zarnopicker-sim printed \"$output\""

    start_session
    mkdir "$dir/no-data"
    ZP_PICKER=$dir/root/usr/bin/Zarnopicker LC_ALL='' LC_MESSAGES='' LANGUAGE='' LANG=de_DE.UTF-8 \
        XDG_DATA_HOME="$dir/no-data" XDG_DATA_DIRS="$dir/no-data" start_picker "$dir/list.txt"
    wait_window Zarnopicker >/dev/null
    xdotool key alt+a
    wait_gone Zarnopicker
    finish_picker
    expect_output ''
}

run_case "${1:-}"
