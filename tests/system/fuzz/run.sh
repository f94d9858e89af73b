#!/usr/bin/env bash
# Fuzzes the catalog reader with libFuzzer for a bounded time (20 seconds,
# or the number of seconds given), starting from the corpus kept beside
# this script. The corpus stays as it is: the fuzzer grows a copy. A crash
# leaves its input in build-fuzz/ and makes this script fail.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-20}
out="$root/build-fuzz"
compiler=$(command -v clang++ || true)
if [[ -z "$compiler" ]]; then
    echo "run.sh: clang++ is needed (Debian: clang, libclang-rt-dev)" >&2
    exit 1
fi

mkdir -p "$out"
"$compiler" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" "$here/catalog_reader_fuzz.cpp" "$root/src/platform/system/catalog_file.cpp" \
    "$root/src/platform/system/utf8_decoder.cpp" \
    -o "$out/catalog_reader_fuzz"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/catalog_corpus/"* "$work/"
"$out/catalog_reader_fuzz" -max_total_time="$seconds" -max_len=4096 -dict="$here/catalog.dict" \
    -artifact_prefix="$out/" -print_final_stats=1 "$work" 2>"$out/fuzz.log" || {
    tail -n 40 "$out/fuzz.log" >&2
    echo "run.sh: the fuzzer found a fault; its input is in $out/" >&2
    exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$out/fuzz.log" || true
