#!/usr/bin/env bash
# Makes the Debian package as a user makes it, for the package cases: a
# Release tree of the source without the tests, and `cpack -G DEB` in it,
# which leaves the package in TREE/package.
#   package_build.sh SOURCE TREE GENERATOR COMPILER
# The tree is kept from one run to the next, so that it builds again only
# what changed.
set -eu
source=$1 tree=$2 generator=$3 compiler=$4

cmake -S "$source" -B "$tree" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# Beside the tests that run meanwhile, on a share of the machine.
cmake --build "$tree" --parallel 4
rm -rf "$tree/package"
cd "$tree" && cpack -G DEB -B "$tree/package"
