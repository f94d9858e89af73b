# shellcheck shell=bash
# The scratch directory of one end-to-end case, with the runtime directory
# a user's session has: without one the toolkit makes a shared one in the
# temporary directory and leaves it there. Sourced by the harnesses, which
# remove SESSION_DIR when the case ends.
#   new_session_dir PREFIX

new_session_dir() {
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
