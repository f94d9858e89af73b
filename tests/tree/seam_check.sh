#!/usr/bin/env bash
# The seam between the program and the platform layer, and between the
# parts of the platform layer, as the #include lines and the build's links
# show it; and that the model reads nothing of the environment itself.
#
#   bash seam_check.sh ROOT QTCORE_DIR [LINKS]
#
# ROOT is a tree with src/ and tools/; QTCORE_DIR the folder of Qt Core's
# headers, with Qt GUI's and Qt Widgets' beside it; LINKS a file of lines
# "target lib;lib;..." as the build links its libraries. Every violation
# is printed; the status is 1 if there was one.
set -euo pipefail

root=$1
qtcore=$2
links=${3:-}
qtgui=${qtcore%/*}/QtGui
qtwidgets=${qtcore%/*}/QtWidgets
if [[ ! -d $qtgui || ! -d $qtwidgets ]]; then
    echo "seam_check: no Qt GUI and Qt Widgets headers beside $qtcore" >&2
    exit 2
fi

# The functions below answer in REPLY: the tree has a few thousand
# includes, and a subshell for each would make the check slow.

# The layer a file lies in, from its path under ROOT.
layer_of() {
    case $1 in
    src/platform/system/*) REPLY=model ;;
    src/platform/sim/*) REPLY=sim ;;
    src/platform/desktop/widgets/*) REPLY=widgets ;;
    src/platform/desktop/terminal/*) REPLY=terminal ;;
    src/platform/desktop/*) REPLY=router ;;
    src/platform/*/*) REPLY=unknown ;;
    src/platform/*) REPLY=platform ;;
    src/*/*) REPLY=unknown ;;
    src/*) REPLY=program ;;
    tools/*) REPLY=tools ;;
    *) REPLY=unknown ;;
    esac
}

# The layers a file of each layer may include from.
declare -A sees=(
    [program]="program platform"
    [platform]="platform"
    [model]="model platform"
    [sim]="sim model platform"
    [router]="router terminal model platform"
    [widgets]="widgets router model platform"
    [terminal]="terminal router model platform"
    [tools]="tools model"
)

# The router and the screens it routes to see each other through one
# header each way: the router the header of the terminal's screen object,
# a screen the screen interface. The desktop's screen is a library the
# router loads at run time, through the screen interface alone.
screen_interface=src/platform/desktop/screen.h
screens=" widgets terminal "
declare -A screen_object=(
    [terminal]=src/platform/desktop/terminal/text_screen.h
)

c_library=" assert.h ctype.h errno.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h signal.h
    stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h time.h wchar.h wctype.h "

violations=0
violation() {
    echo "$1" >&2
    violations=$((violations + 1))
}

is_toolkit() {
    case $1 in
    Q* | qt* | curses.h | ncurses.h | ncursesw/* | term.h | xcb/* | dbus/*) return 0 ;;
    *) return 1 ;;
    esac
}

# A header of the C or C++ library: one of C's, or a name such as <vector>.
is_standard_library() {
    [[ $c_library == *" $1 "* ]] || [[ $1 =~ ^[a-z_]+$ ]]
}

is_terminal_library() {
    [[ $1 == curses.h || $1 == ncurses.h || $1 == ncursesw/* || $1 == term.h ]]
}

is_qt_widgets() {
    [[ $1 == QtWidgets/* || -f $qtwidgets/$1 ]]
}

is_qt_gui() {
    [[ $1 == QtGui/* || $1 == qpa/* || -f $qtgui/$1 ]]
}

# Why a file of the layer may not include <name>; empty when it may.
angle_rule() {
    local layer=$1 name=$2
    REPLY=
    case $layer in
    program | platform)
        is_standard_library "$name" || REPLY="sees only the C and C++ library"
        ;;
    model | sim | tools)
        ! is_toolkit "$name" || REPLY="sees no toolkit"
        ;;
    terminal)
        if [[ $name == Q* ]]; then
            [[ -f $qtcore/$name ]] || REPLY="sees nothing of Qt beyond Qt Core"
        elif is_toolkit "$name" && ! is_terminal_library "$name"; then
            REPLY="sees no toolkit but Qt Core and ncursesw"
        fi
        ;;
    widgets)
        ! is_terminal_library "$name" || REPLY="sees nothing of the terminal"
        ;;
    router)
        if is_qt_gui "$name" || is_qt_widgets "$name"; then
            REPLY="sees nothing of Qt GUI or Qt Widgets"
        fi
        ;;
    esac
}

# Why a file of the layer may not include the tree's file TARGET; empty
# when it may.
quote_rule() {
    local layer=$1 target=$2 of
    layer_of "$target"
    of=$REPLY
    REPLY=
    if [[ " ${sees[$layer]} " != *" $of "* ]]; then
        REPLY="of the $of, which the $layer may not see"
    elif [[ $layer == router && -n ${screen_object[$of]:-} && $target != "${screen_object[$of]}" ]]; then
        REPLY="of the $of, which the router sees only through ${screen_object[$of]}"
    elif [[ $screens == *" $layer "* && $of == router && $target != "$screen_interface" ]]; then
        REPLY="of the router, which a screen sees only through $screen_interface"
    fi
}

# The path without "." and "dir/.." parts.
normalise() {
    local part
    local -a parts=()
    local IFS=/
    for part in $1; do
        case $part in
        . | '') ;;
        ..) if ((${#parts[@]})); then unset 'parts[${#parts[@]}-1]'; fi ;;
        *) parts+=("$part") ;;
        esac
    done
    REPLY="${parts[*]}"
}

# The file a quoted include names, relative to ROOT: beside the including
# file first, then under src/ (the include root of every target); empty
# when there is none.
resolve() {
    local dir=$1 name=$2 candidate
    for candidate in "$dir/$name" "src/$name"; do
        if [[ -f $root/$candidate ]]; then
            normalise "$candidate"
            return
        fi
    done
    REPLY=
}

check_file() {
    local file=$1 layer line name target seen_by_router=
    layer_of "$file"
    layer=$REPLY
    if [[ $layer == unknown ]]; then
        violation "$file: lies in no layer the seam knows"
        return
    fi
    # A screen object's header is part of what the router sees, and keeps
    # to the router's rules as well as to its own layer's.
    if [[ -n ${screen_object[$layer]:-} && $file == "${screen_object[$layer]}" ]]; then
        seen_by_router=1
    fi
    while IFS= read -r line; do
        # The model is told what it needs of the process's environment.
        if [[ $layer == model && $line =~ (^|[^[:alnum:]_])(secure_)?(getenv|setenv|putenv|unsetenv)[[:space:]]*\( ]]; then
            violation "$file: reads the environment, which the model is told by its host"
        fi
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
            name=${BASH_REMATCH[1]}
            angle_rule "$layer" "$name"
            [[ -z $REPLY ]] || violation "$file: includes <$name>, but the $layer $REPLY"
            if [[ -n $seen_by_router ]]; then
                angle_rule router "$name"
                [[ -z $REPLY ]] || violation "$file: includes <$name>, which the router would see through this header"
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            name=${BASH_REMATCH[1]}
            # The program's text identifiers are written by the build.
            if [[ $layer == program && $name == catalog_texts.h ]]; then
                continue
            fi
            resolve "${file%/*}" "$name"
            target=$REPLY
            if [[ -z $target ]]; then
                violation "$file: includes \"$name\", which is no file of the tree"
                continue
            fi
            quote_rule "$layer" "$target"
            [[ -z $REPLY ]] || violation "$file: includes \"$name\" $REPLY"
            if [[ -n $seen_by_router ]]; then
                quote_rule router "$target"
                if [[ -n $REPLY ]]; then
                    layer_of "$target"
                    violation "$file: includes \"$name\" of the $REPLY, which the router would see through this header"
                fi
            fi
        fi
    done <"$root/$file"
}

for file in "$screen_interface" "${screen_object[@]}"; do
    [[ -f $root/$file ]] || violation "$file: the seam between the router and the screens names it, but it is no file of the tree"
done

while IFS= read -r file; do
    check_file "$file"
done < <(cd "$root" && find src tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

# The libraries each target may not link, directly or through another of
# the tree's targets.
declare -A forbidden_links=(
    [zp_system]="Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus PkgConfig::NCURSESW PkgConfig::XCB"
    [zp_sim]="Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus PkgConfig::NCURSESW PkgConfig::XCB zp_desktop"
    [zp_terminal]="Qt6::Gui Qt6::Widgets Qt6::DBus PkgConfig::XCB zp_widgets zp_desktop"
    [zp_widgets]="PkgConfig::NCURSESW zp_terminal zp_desktop"
    [zp_desktop]="Qt6::Gui Qt6::Widgets zp_widgets"
    [Zarnopicker]="Qt6::Gui Qt6::Widgets zp_widgets"
)

if [[ -n $links ]]; then
    declare -A linked=()
    while read -r target libraries; do
        linked[$target]=${libraries//;/ }
    done <"$links"
    # Everything a target links, following the tree's own targets.
    closure() {
        local -A seen=()
        local queue=("$1") each library
        while ((${#queue[@]})); do
            each=${queue[0]}
            queue=("${queue[@]:1}")
            for library in ${linked[$each]:-}; do
                if [[ -n ${seen[$library]:-} ]]; then
                    continue
                fi
                seen[$library]=1
                echo "$library"
                if [[ -n ${linked[$library]:-} ]]; then
                    queue+=("$library")
                fi
            done
        done
    }
    for target in "${!forbidden_links[@]}"; do
        if [[ -z ${linked[$target]+set} ]]; then
            violation "$links: says nothing of $target"
            continue
        fi
        for library in $(closure "$target"); do
            if [[ " ${forbidden_links[$target]} " == *" $library "* ]]; then
                violation "$target: links $library"
            fi
        done
    done
fi

if ((violations > 0)); then
    echo "seam_check: $violations violation(s)" >&2
    exit 1
fi
