#!/usr/bin/env bash
# One case of the README's install lines (the sh blocks of "Installing":
# the build and install, the uninstall, the package), run as a reader
# runs them, with stand-ins for the commands that record who ran each:
# a privileged one (an install, the uninstall, apt) runs as root, through
# sudo where the reader is not root; the build never does; and root, who
# on a minimal Debian has no sudo, gets through without it.
#   readme_install_case.sh CASE
set -u
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../support/run_case.sh
. "$here/../support/run_case.sh"
# shellcheck source=../support/readme_blocks.sh
. "$here/../support/readme_blocks.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/zp-readme-install.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/bin" "$dir/work/build-release"
touch "$dir/work/build-release/zarnopicker_1.0_amd64.deb"
for block in 1 2 3; do
    readme_block Installing "$block"
done >"$dir/install.sh"
grep -q 'cmake --install' "$dir/install.sh" || fail "the README has no install block in \"Installing\""

# Each stand-in notes "root: COMMAND" or "user: COMMAND"; sudo runs the
# command as root. sh itself is the one command taken from the system.
for command in bash cmake cpack apt; do
    cat >"$dir/bin/$command" <<'EOF'
#!/bin/sh
if [ "$ZP_UID" = 0 ]; then who=root; else who=user; fi
echo "$who: ${0##*/} $*" >>"$ZP_LOG"
EOF
done
cat >"$dir/bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$ZP_UID"
EOF
cat >"$dir/bin/sudo" <<'EOF'
#!/bin/sh
ZP_UID=0 exec "$@"
EOF
chmod +x "$dir/bin/"*
shell=$(command -v sh)

# run UID SUDO: the blocks in order, for a reader of that uid, with or
# without sudo installed.
run() {
    [ "$2" = with-sudo ] || rm "$dir/bin/sudo"
    : >"$dir/log"
    (cd "$dir/work" && env -i PATH="$dir/bin" ZP_UID="$1" ZP_LOG="$dir/log" "$shell" -e "$dir/install.sh") \
        >"$dir/output" 2>&1 || fail "the install lines failed: $(cat "$dir/output")"
    local line who command expected
    while IFS= read -r line; do
        who=${line%%: *} command=${line#*: } expected=user
        [[ $1 == 0 || $command =~ ^(cmake\ --install|cmake\ -P\ .*uninstall|apt\ ) ]] && expected=root
        [ "$who" = "$expected" ] || fail "ran as $who, not as $expected: $command"
    done <"$dir/log"
    local step
    for step in 'cmake --install' 'uninstall' 'apt install'; do
        grep -q "$step" "$dir/log" || fail "the install lines never ran $step: $(cat "$dir/log")"
    done
}

case_as_root_without_sudo() {
    run 0 without-sudo
}

case_as_user_with_sudo() {
    run 1000 with-sudo
}

run_case "${1:-}"
