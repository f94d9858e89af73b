#!/usr/bin/env bash
# Installs what building and testing Zarnopicker needs on Debian 12 or 13.
# Package names are the releases' own unversioned ones, so that both
# resolve them.
# Safe to run again: when everything is present it does nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config libgtest-dev # the build and the unit tests
    clang libclang-rt-dev                         # fuzzing the catalog reader
    qt6-base-dev libxcb1-dev libx11-dev libglib2.0-dev # the desktop host
    libfontconfig-dev                             # its fonts, loaded ahead of the toolkit
    fonts-dejavu-core                             # the desktop host's font
    qt6-base-private-dev libwayland-dev           # the desktop host on Wayland
    qt6-wayland                                   # the toolkit's Wayland plugin
    xvfb openbox xdotool x11-utils procps         # end-to-end tests on a virtual desktop
    dbus libglib2.0-bin dbus-x11                  # private session buses, gdbus, dbus-launch
    at-spi2-core python3-pyatspi                  # reading the window as a screen reader does
    qt6-gtk-platformtheme                         # the window under a GTK theme, dark ones too
    libncurses-dev tmux                           # the terminal screen and its tests
    locales                                       # the locale sources the letter-case test builds Turkish from
    sway wtype util-linux                         # end-to-end tests on a headless Wayland compositor
    python3 xauth                                 # the tests' own servers, and xvfb-run for the stress run
    clang-format shellcheck                       # the style checks on the tree
    scdoc man-db                                  # the manual page, and reading it
    dpkg-dev lintian                              # the Debian package, and checking it
    desktop-file-utils bash-completion            # checking the desktop entry and the completion
    valgrind                                      # the picker under memcheck
    libfltk1.3-dev                                # the benchmarks' yardstick, built with the tests
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup.sh: these packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
fi

echo "setup.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
