# shellcheck shell=bash
# The README's blocks, as a reader copies them. Sourced by the cases that
# run them or compare them with what the picker shows.
#   readme_block SECTION N [LANGUAGE]: the Nth block of the language given
#   (sh unless given; empty for a block without one) after the heading
#   "## SECTION"
readme_block() {
    awk -v section="## $1" -v wanted="$2" -v opening="\`\`\`${3-sh}" '
        fenced && /^```$/ { fenced = 0; copying = 0; next }
        fenced { if (copying) print; next }
        /^## / { inside = ($0 == section) }
        /^```/ {
            fenced = 1
            if (inside && $0 == opening) copying = (++block == wanted)
        }
    ' "$(dirname "${BASH_SOURCE[0]}")/../../README.md"
}
