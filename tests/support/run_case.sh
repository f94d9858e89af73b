# shellcheck shell=bash
# How a case script ends: the case named on its command line runs after
# the set-up the script gives, if any, and says that it passed. Sourced
# after the script's harness, if it has one: a fail defined there is kept.
#   run_case "${1:-}" [SET-UP [ARG...]]
declare -F fail >/dev/null || fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run_case() {
    # Not "name": the cases use that one for names of their own.
    local case_name=$1
    shift
    declare -F "case_$case_name" >/dev/null || fail "no case named \"$case_name\""
    "$@"
    "case_$case_name"
    echo "PASS: $case_name"
}
