#!/usr/bin/env bash
# The style of the tree's code, as the tools see it.
#
#   bash style_check.sh ROOT format   the C++ of the platform layer, the
#                                     tools and the benchmarks against
#                                     .clang-format (the program and the
#                                     platform headers keep their native
#                                     style and are left out)
#   bash style_check.sh ROOT shell    the scripts and the tests' and
#                                     benchmarks' scripts through the
#                                     shell checker, sourced files too
set -euo pipefail

cd "$1"
case $2 in
format)
    mapfile -t files < <(find src/platform -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' \) | sort
        find tools bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
    clang-format --dry-run -Werror "${files[@]}"
    ;;
shell)
    mapfile -t files < <(find scripts tests bench -type f -name '*.sh' | sort)
    shellcheck --external-sources --source-path=SCRIPTDIR "${files[@]}"
    ;;
*)
    echo "style_check.sh: no check $2" >&2
    exit 2
    ;;
esac
