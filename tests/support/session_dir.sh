# shellcheck shell=bash disable=SC2034
# What every end-to-end case starts from: a scratch directory with the
# runtime directory a user's session has (without one the toolkit makes a
# shared one in the temporary directory and leaves it there), the sample
# list most cases pick from, and how long a picker may take. Sourced by
# the harnesses, which remove SESSION_DIR when the case ends; what is set
# here is read by them and by the cases.
#   new_session_dir PREFIX

# Seconds a picker may run, and may take to show its window; a case with
# a large file raises them (a build with sanitizers is many times slower).
PICKER_LIMIT=60
WINDOW_LIMIT=20

# The sample list, four lines long.
fruit=

new_session_dir() {
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    fruit="$SESSION_DIR/fruit.txt"
    printf 'apple\nbanana\ncherry\ndate\n' >"$fruit"
}
