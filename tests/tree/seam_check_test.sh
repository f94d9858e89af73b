#!/usr/bin/env bash
# The seam check on a copy of the tree with one violation planted, and on
# the copy as it is: it must fail on each violation and name it, and pass
# the sound tree and what the seam allows.
#
#   bash seam_check_test.sh CASE
#
# with ZP_SOURCE (the tree) and ZP_QTCORE (Qt Core's headers) set.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
copy=$(mktemp -d "${TMPDIR:-/tmp}/zp-seam.XXXXXX")
trap 'rm -rf "$copy"' EXIT
# shellcheck source=../support/run_case.sh
. "$here/../support/run_case.sh"
cp -r "$ZP_SOURCE/src" "$ZP_SOURCE/tools" "$copy/"

# The links of a sound build.
cat >"$copy/links.txt" <<'LINKS'
zp_system
zp_sim zp_system
zp_widgets Qt6::Widgets
zp_terminal zp_system;Qt6::Core;PkgConfig::NCURSESW
zp_desktop zp_system;zp_terminal;Qt6::Core;Qt6::DBus;PkgConfig::XCB
Zarnopicker zarnopicker;zp_desktop;zp_system
LINKS

plant() {
    printf '%s\n' "$2" >>"$copy/$1"
}

# link TARGET LIBRARY: the target links the library too.
link() {
    sed -i -E "s|^$1( (.*))?\$|$1 \\2;$2|" "$copy/links.txt"
}

# expect_failure MESSAGE: the check fails and prints MESSAGE.
expect_failure() {
    local output
    if output=$(bash "$here/seam_check.sh" "$copy" "$ZP_QTCORE" "$copy/links.txt" 2>&1); then
        echo "seam check passed, expected: $1" >&2
        exit 1
    fi
    if [[ $output != *"$1"* ]]; then
        printf 'seam check failed without saying "%s":\n%s\n' "$1" "$output" >&2
        exit 1
    fi
}

expect_pass() {
    bash "$here/seam_check.sh" "$copy" "$ZP_QTCORE" "$copy/links.txt"
}

terminal=src/platform/desktop/terminal/terminal_window.cpp
widget=src/platform/desktop/widgets/entry_rows.cpp
model=src/platform/system/lists.cpp
router=src/platform/desktop/desktop_host.cpp
text_screen=src/platform/desktop/terminal/text_screen.h

case_sound_tree() {
    expect_pass
}

case_terminal_may_use_qt_core() {
    plant "$terminal" '#include <QTimer>'
    expect_pass
}

case_terminal_sees_widget() {
    plant "$terminal" '#include "platform/desktop/widgets/entry_rows.h"'
    expect_failure "$terminal: includes \"platform/desktop/widgets/entry_rows.h\" of the widgets, which the terminal may not see"
}

case_terminal_sees_qt_gui() {
    plant "$terminal" '#include <QWidget>'
    expect_failure "$terminal: includes <QWidget>, but the terminal sees nothing of Qt beyond Qt Core"
}

case_widget_sees_terminal() {
    plant "$widget" '#include "../terminal/terminal_text.h"'
    expect_failure "$widget: includes \"../terminal/terminal_text.h\" of the terminal"
}

case_widget_sees_router() {
    plant "$widget" '#include "../desktop_host.h"'
    expect_failure "$widget: includes \"../desktop_host.h\" of the router, which a screen sees only through src/platform/desktop/screen.h"
}

case_terminal_sees_router() {
    plant "$terminal" '#include "platform/desktop/qt_session.h"'
    expect_failure "$terminal: includes \"platform/desktop/qt_session.h\" of the router, which a screen sees only through src/platform/desktop/screen.h"
}

case_router_may_use_qt_core() {
    plant "$router" '#include <QTimer>'
    expect_pass
}

case_router_sees_qt_gui() {
    plant "$router" '#include <QWindow>'
    expect_failure "$router: includes <QWindow>, but the router sees nothing of Qt GUI or Qt Widgets"
}

case_router_sees_qt_gui_platform() {
    plant "$router" '#include <qpa/qplatformnativeinterface.h>'
    expect_failure "$router: includes <qpa/qplatformnativeinterface.h>, but the router sees nothing of Qt GUI or Qt Widgets"
}

case_router_sees_qt_widgets() {
    plant "$router" '#include <QDialog>'
    expect_failure "$router: includes <QDialog>, but the router sees nothing of Qt GUI or Qt Widgets"
}

case_router_sees_qt_widgets_by_module() {
    plant src/platform/desktop/qt_session.h '#include <QtWidgets/QApplication>'
    expect_failure "src/platform/desktop/qt_session.h: includes <QtWidgets/QApplication>, but the router sees nothing of Qt GUI or Qt Widgets"
}

case_router_sees_widget() {
    plant "$router" '#include "widgets/widget_screen.h"'
    expect_failure "$router: includes \"widgets/widget_screen.h\" of the widgets, which the router may not see"
}

case_router_sees_terminal_part() {
    plant "$router" '#include "terminal/terminal_window.h"'
    expect_failure "$router: includes \"terminal/terminal_window.h\" of the terminal, which the router sees only through $text_screen"
}

case_screen_object_header_sees_qt_widgets() {
    plant "$text_screen" '#include <QMainWindow>'
    expect_failure "$text_screen: includes <QMainWindow>, which the router would see through this header"
}

case_screen_object_header_sees_its_parts() {
    plant "$text_screen" '#include "terminal_window.h"'
    expect_failure "$text_screen: includes \"terminal_window.h\" of the terminal, which the router would see through this header"
}

case_screen_object_header_missing() {
    rm "$copy/$text_screen"
    expect_failure "$text_screen: the seam between the router and the screens names it, but it is no file of the tree"
}

case_model_sees_qt() {
    plant "$model" '#include <QString>'
    expect_failure "$model: includes <QString>, but the model sees no toolkit"
}

case_model_sees_ncurses() {
    plant "$model" '#  include <curses.h>'
    expect_failure "$model: includes <curses.h>, but the model sees no toolkit"
}

case_model_sees_program() {
    plant "$model" '#include "main_window.h"'
    expect_failure "$model: includes \"main_window.h\" of the program"
}

case_model_reads_environment() {
    plant "$model" 'static const char* home = std::getenv("HOME");'
    expect_failure "$model: reads the environment, which the model is told by its host"
}

case_model_sees_host() {
    plant "$model" '#include "platform/sim/sim_host.h"'
    expect_failure "$model: includes \"platform/sim/sim_host.h\" of the sim"
}

case_sim_sees_desktop() {
    plant src/platform/sim/sim_host.cpp '#include "platform/desktop/desktop_host.h"'
    expect_failure "src/platform/sim/sim_host.cpp: includes \"platform/desktop/desktop_host.h\" of the router"
}

case_program_sees_model() {
    plant src/main.cpp '#include "platform/system/boot.h"'
    expect_failure "src/main.cpp: includes \"platform/system/boot.h\" of the model"
}

case_program_sees_posix() {
    plant src/about.cpp '#include <unistd.h>'
    expect_failure "src/about.cpp: includes <unistd.h>, but the program sees only the C and C++ library"
}

case_include_of_no_file() {
    plant src/about.cpp '#include "nowhere.h"'
    expect_failure "src/about.cpp: includes \"nowhere.h\", which is no file of the tree"
}

case_router_links_gui() {
    link zp_desktop Qt6::Gui
    expect_failure "zp_desktop: links Qt6::Gui"
}

case_program_links_widget_library() {
    link Zarnopicker zp_widgets
    expect_failure "Zarnopicker: links zp_widgets"
}

case_terminal_links_widgets() {
    link zp_terminal Qt6::Widgets
    expect_failure "zp_terminal: links Qt6::Widgets"
}

case_terminal_links_gui_through_a_target() {
    link zp_terminal zp_widgets
    expect_failure "zp_terminal: links Qt6::Widgets"
}

case_model_links_ncurses() {
    link zp_system PkgConfig::NCURSESW
    expect_failure "zp_system: links PkgConfig::NCURSESW"
}

run_case "${1:-}"
