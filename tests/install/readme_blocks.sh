# shellcheck shell=bash
# The README's sh blocks, as a reader copies them. Sourced by the cases
# that run them.
#   readme_block SECTION N: the Nth sh block after the heading "## SECTION"
readme_block() {
    awk -v section="## $1" -v wanted="$2" '
        /^## / { inside = ($0 == section) }
        inside && /^```sh$/ { block++; copying = (block == wanted); next }
        copying && /^```$/ { copying = 0 }
        copying { print }
    ' "$(dirname "${BASH_SOURCE[0]}")/../../README.md"
}
