#!/usr/bin/env bash
# The dock cases run the command lines of dock_lines.sh; this keeps them the
# very lines the README documents, so a reader who copies one runs what
# was tested.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readme="$here/../../../../README.md"
status=0
# "$TYPE" is matched literally: the README has 101 in its place.
# shellcheck disable=SC2016
while IFS= read -r line; do
    if ! grep -qxF -- "$line" "$readme"; then
        echo "readme_lines.sh: the README lacks the tested line: $line" >&2
        status=1
    fi
done < <(grep -E '^    (gdbus|dbus-send) ' "$here/dock_lines.sh" | sed 's/^    //; s/"\$TYPE"/101/')
exit $status
