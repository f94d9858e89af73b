#!/usr/bin/env bash
# How the case scripts' tests are found. A small project registers a
# planted script the way the tests do, and is built and listed with ctest
# as the script changes: a case function written there is a test on the
# next build and runs, one taken out is no test any more, and one written
# in a form the reader does not take stops the build. On the tree: every
# script that runs cases is registered.
#
#   bash script_cases_test.sh CASE
#
# with ZP_SOURCE (the tree) and ZP_CASE_SCRIPTS (the file of the scripts
# the build registered) set.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project=$(mktemp -d "${TMPDIR:-/tmp}/zp-cases.XXXXXX")
trap 'rm -rf "$project"' EXIT
# shellcheck source=../support/run_case.sh
. "$here/../support/run_case.sh"

build=$project/build
marks=$build/marks
cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(planted NONE)
enable_testing()
include($ZP_SOURCE/tests/support/script_cases.cmake)
zp_add_script_cases(planted. \${CMAKE_CURRENT_SOURCE_DIR}/cases.sh "MARKS=$marks")
CMAKE

# write_script LINE...: the planted script, the lines given among its
# functions. Each case leaves a mark of its name where its environment says.
# shellcheck disable=SC2016 # the script's own expansions
write_script() {
    {
        printf '%s\n' 'fail() { echo "FAIL: $*" >&2; exit 1; }' ". $ZP_SOURCE/tests/support/run_case.sh"
        printf '%s\n' "$@"
        printf '%s\n' 'run_case "${1:-}"'
    } >"$project/cases.sh"
}

# A case function of the planted script, in the form the reader takes.
# The prefix is kept apart so that the reader of this script does not take
# these lines for cases of its own.
prefix=case_
# shellcheck disable=SC2016 # the script's own expansions
planted_case() {
    printf '%s() {\n    mkdir -p "$MARKS" && touch "$MARKS/%s"\n}' "$prefix$1" "$1"
}

# write_cases NAME...: the planted script with these cases.
write_cases() {
    local lines=() name
    for name in "$@"; do lines+=("$(planted_case "$name")"); done
    write_script "${lines[@]}"
}

configure() {
    cmake -S "$project" -B "$build" -G Ninja >"$project/configure.log" 2>&1 ||
        fail "the planted project does not configure: $(cat "$project/configure.log")"
}

# The build configures again where a script it read has changed.
rebuild() {
    cmake --build "$build" >"$project/build.log" 2>&1 ||
        fail "the planted project does not build: $(cat "$project/build.log")"
}

registered_tests() {
    ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort | paste -sd' '
}

# expect_tests NAME...: the tests the planted project has, by name.
expect_tests() {
    local expected actual
    expected=$(printf 'planted.%s\n' "$@" | sort | paste -sd' ')
    actual=$(registered_tests)
    [ "$actual" = "$expected" ] || fail "the project has tests \"$actual\", expected \"$expected\""
}

# expect_runs NAME...: every test passes, and these cases ran.
expect_runs() {
    ctest --test-dir "$build" --output-on-failure >"$project/ctest.log" 2>&1 ||
        fail "the planted tests failed: $(cat "$project/ctest.log")"
    local name
    for name in "$@"; do
        [ -e "$marks/$name" ] || fail "case $name did not run: $(cat "$project/ctest.log")"
    done
}

case_planted_case_runs() {
    write_cases x
    configure
    expect_tests x
    expect_runs x
}

case_added_case_on_next_build() {
    write_cases a
    configure
    expect_tests a
    write_cases a x
    rebuild
    expect_tests a x
    expect_runs a x
}

case_removed_case_gone_on_next_build() {
    write_cases a x
    configure
    write_cases a
    rebuild
    expect_tests a
}

# A case the reader would miss stops the configure, and the message shows
# the line.
case_other_forms_stop_the_build() {
    local form
    for form in "function ${prefix}y {" "function ${prefix}y() {" "    ${prefix}y() {" "${prefix}y () {" "${prefix}y(){"; do
        write_script "$(planted_case a)" "$form" '    :' '}'
        if cmake -S "$project" -B "$build" -G Ninja >"$project/configure.log" 2>&1; then
            fail "the project configured with \"$form\" in the script"
        fi
        grep -qF "\"$form\"" "$project/configure.log" ||
            fail "the configure failed without naming \"$form\": $(cat "$project/configure.log")"
        rm -rf "$build"
    done
}

case_script_without_cases() {
    write_script 'helper() {' '    :' '}'
    if cmake -S "$project" -B "$build" -G Ninja >"$project/configure.log" 2>&1; then
        fail "the project configured with a script that has no case"
    fi
    grep -qF "defines no case" "$project/configure.log" ||
        fail "the configure failed otherwise: $(cat "$project/configure.log")"
}

case_every_case_script_registered() {
    [ -r "${ZP_CASE_SCRIPTS:-}" ] || fail "ZP_CASE_SCRIPTS does not name the registered scripts"
    local script found=0
    while IFS= read -r script; do
        found=$((found + 1))
        grep -qxF "$ZP_SOURCE/$script" "$ZP_CASE_SCRIPTS" || fail "$script runs cases but registers no tests"
    done < <(cd "$ZP_SOURCE" && grep -rlx --include='*.sh' 'run_case .*' tests)
    [ "$found" -gt 0 ] || fail "no script of the tree runs cases"
}

run_case "${1:-}"
