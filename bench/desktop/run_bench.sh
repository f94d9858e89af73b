#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../tests/support
# Runs the desktop benchmarks on a private desktop (Xvfb with openbox):
#   run_bench.sh BUILD-DIR [RUNS] [SIZE...]
# The window benchmark takes the picker and the bare FLTK list through
# every SIZE, with the bare Qt list and text and rofi beside them at 20
# lines. A SIZE is a number of lines or "line" for one line of 100,000,000
# bytes (by default 20 100000 1000000 10000000 line; the ten million lines
# need 380 MB in the temporary directory and most of the time); then the
# list view benchmark runs on 1,000,000 lines. Configure BUILD-DIR with
# -DCMAKE_BUILD_TYPE=Release -DZP_BENCH=ON for figures worth quoting.
set -u
build=${1:?usage: run_bench.sh BUILD-DIR [RUNS] [SIZE...]}
runs=${2:-11}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20 100000 1000000 10000000 line)

found() { find "$build" -name "$1" -type f -perm -u+x | head -n1; }
bench=$(found window_bench)
fltk=$(found bare_fltk)
qt=$(found bare_list)
qtText=$(found bare_text)
# By its place: the tests' tree has a Zarnopicker of its own that runs
# the picker under valgrind.
picker=$build/src/platform/desktop/Zarnopicker
if [ -z "$fltk" ] && ! command -v fltk-config >/dev/null; then
    echo "the window benchmark compares with FLTK: apt-get install libfltk1.3-dev, then configure $build again" >&2
    exit 2
fi
rofi=$(command -v rofi)
if [ -z "$rofi" ]; then
    echo "the window benchmark compares with rofi: apt-get install rofi" >&2
    exit 2
fi
if [ -z "$bench" ] || [ -z "$fltk" ] || [ -z "$qt" ] || [ -z "$qtText" ] || [ ! -x "$picker" ]; then
    echo "configure $build with -DZP_BENCH=ON and build it first" >&2
    exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/support/x_session.sh
. "$here/../../tests/support/x_session.sh"
start_session

# The lists are written into the session's directory, which goes with it.
TMPDIR=$SESSION_DIR "$bench" --picker "$picker" --fltk "$fltk" --qt "$qt" --qt-text "$qtText" --rofi "$rofi" --runs "$runs" "${sizes[@]}" || exit 1

views=$(found list_view_bench)
if [ -n "$views" ]; then
    "$views" 1000000 "$runs" || exit 1
fi
