# shellcheck shell=bash
# What the install cases that run a script on the simulated system share:
# a scratch folder whose bin/ puts Zarnopicker-sim on PATH as Zarnopicker,
# and the check of the script's status and streams. Sourced after
# setting set -u, with the scratch folder's name:
#   . sim_on_path.sh zp-example
# Needs: ZP_SIM (the Zarnopicker-sim executable).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=../support/run_case.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/run_case.sh"

[ -x "${ZP_SIM:-}" ] || fail "ZP_SIM does not name Zarnopicker-sim"

dir=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
ln -s "$ZP_SIM" "$dir/bin/Zarnopicker"

# expect STATUS STDOUT STDERR (printf formats): what the last run left in
# $dir/status, $dir/stdout and $dir/stderr.
expect() {
    local status
    status=$(cat "$dir/status")
    # shellcheck disable=SC2059
    printf "$2" >"$dir/expected-stdout"
    # shellcheck disable=SC2059
    printf "$3" >"$dir/expected-stderr"
    [ "$status" = "$1" ] || fail "status $status, not $1 (stderr: $(cat "$dir/stderr"))"
    cmp -s "$dir/expected-stdout" "$dir/stdout" ||
        fail "standard output differs: expected $(od -c "$dir/expected-stdout" | head -n3) got $(od -c "$dir/stdout" | head -n3)"
    cmp -s "$dir/expected-stderr" "$dir/stderr" ||
        fail "standard error differs: expected $(od -c "$dir/expected-stderr" | head -n3) got $(od -c "$dir/stderr" | head -n3)"
}
