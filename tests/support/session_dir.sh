# shellcheck shell=bash disable=SC2034
# What every end-to-end case starts from: a scratch directory with the
# runtime directory a user's session has (without one the toolkit makes a
# shared one in the temporary directory and leaves it there), the sample
# list most cases pick from, how long a picker may take, and how a case
# waits for a state. Sourced by the harnesses, which remove SESSION_DIR
# when the case ends; what is set here is read by them and by the cases.
#   new_session_dir PREFIX

# Seconds a picker may run, and may take to show its window; a case with
# a large file raises them (a build with sanitizers is many times slower),
# and so does the environment of a picker run under valgrind.
PICKER_LIMIT=${PICKER_LIMIT:-60}
WINDOW_LIMIT=${WINDOW_LIMIT:-30}

# The sample list, four lines long.
fruit=

new_session_dir() {
    SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    export XDG_RUNTIME_DIR="$SESSION_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    fruit="$SESSION_DIR/fruit.txt"
    printf 'apple\nbanana\ncherry\ndate\n' >"$fruit"
}

# Waits until the command given succeeds: a state the case looks for,
# looked at again and again. The limit (WINDOW_LIMIT seconds unless
# WAIT_LIMIT says otherwise) only keeps a case that waits in vain from
# hanging; it is no measure of how long the state may take. Returns 1 when
# the limit is reached, so that the caller can say what it saw.
#   wait_for COMMAND [ARG...]
wait_for() {
    local limit=${WAIT_LIMIT:-$WINDOW_LIMIT} start=$SECONDS
    until "$@"; do
        [ $((SECONDS - start)) -ge "$limit" ] && return 1
        sleep 0.1
    done
}

# Succeeds when the command given fails: for a state that is the end of
# another, as in "wait_for not COMMAND".
not() {
    ! "$@"
}
