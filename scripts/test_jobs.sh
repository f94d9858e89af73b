# shellcheck shell=bash
# How many tests ctest runs at once on a machine of the CPUs given.
# Sourced by test.sh and by tests/support/loaded_runs.sh, so that the
# loaded runs show the suites holding as the test command runs them.
#   case_jobs CPUS
case_jobs() {
    echo "$1"
}
