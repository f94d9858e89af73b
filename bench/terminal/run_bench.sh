#!/usr/bin/env bash
# Runs the terminal benchmark: the first full draw of a 1,000,000-line
# list in a 120 by 40 tmux pane against fzf, then a single 100 MB line:
#   run_bench.sh BUILD-DIR [RUNS]
# Build BUILD-DIR with -DCMAKE_BUILD_TYPE=Release for figures worth quoting.
# Needs tmux and fzf, which scripts/setup.sh --tests installs.
set -eu
build=$1
runs=${2:-11}
bench=$(find "$build" -name terminal_bench -type f -perm -u+x | head -n1)
# By its place: the tests' tree has a Zarnopicker of its own that runs
# the picker under valgrind.
picker=$build/src/platform/desktop/Zarnopicker
if [ -z "$bench" ] || [ ! -x "$picker" ]; then
    echo "build terminal_bench and Zarnopicker first" >&2
    exit 2
fi
for tool in tmux fzf; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: apt-get install $tool" >&2; exit 2; }
done
"$bench" --picker "$picker" --fzf "$(command -v fzf)" --lines 1000000 --runs "$runs"
"$bench" --picker "$picker" --long-line 100000000 --runs "$(( runs < 3 ? runs : 3 ))"
