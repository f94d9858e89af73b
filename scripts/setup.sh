#!/usr/bin/env bash
# Installs what Zarnopicker needs on Debian 12 or 13:
#   setup.sh           what building, running and packaging it need
#   setup.sh --tests   that, and the tools the tests and checks drive
# Package names are the releases' own unversioned ones, so that both
# resolve them.
# Safe to run again: when everything is present it does nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config                   # the build
    qt6-base-dev libxcb1-dev libx11-dev libglib2.0-dev # the desktop host
    libfontconfig-dev                                  # its fonts, loaded ahead of the toolkit
    fonts-dejavu-core                                  # the desktop host's font
    qt6-base-private-dev libwayland-dev                # the desktop host on Wayland
    qt6-wayland                                        # the toolkit's Wayland plugin
    libncurses-dev                                     # the terminal screen
    scdoc                                              # the manual page
    dpkg-dev file                                      # the hardening flags, and the Debian package
)
test_packages=(
    libgtest-dev                                  # the unit tests
    clang libclang-rt-dev                         # fuzzing the catalog reader
    xvfb openbox xdotool x11-utils procps         # end-to-end tests on a virtual desktop
    x11-xserver-utils                             # xrandr: the virtual desktop's monitors
    dbus libglib2.0-bin dbus-x11                  # private session buses, gdbus, dbus-launch
    at-spi2-core python3-pyatspi                  # reading the window as a screen reader does
    qt6-gtk-platformtheme                         # the window under a GTK theme, dark ones too
    tmux                                          # the terminal screen's tests
    locales                                       # the locale sources the letter-case test builds Turkish from
    sway wtype util-linux                         # end-to-end tests on a headless Wayland compositor
    python3 xauth                                 # the tests' own servers, and xvfb-run for the stress run
    wlr-randr                                     # the compositor's outputs, as completion asks them
    clang-format shellcheck                       # the style checks on the tree
    man-db                                        # reading the manual page
    lintian                                       # checking the Debian package
    desktop-file-utils bash-completion            # checking the desktop entry and the completion
    valgrind                                      # the picker under memcheck
    libfltk1.3-dev                                # the benchmarks' yardstick, built with the tests
    rofi fzf                                      # the desktop and terminal benchmarks' other yardsticks
)

case ${1-} in
'') ;;
--tests) packages+=("${test_packages[@]}") ;;
*)
    echo "usage: setup.sh [--tests]" >&2
    exit 2
    ;;
esac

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
