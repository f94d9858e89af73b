#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../support
# One end-to-end case of the shipped picker in a terminal, as a person
# would use it over ssh:
#   terminal_case.sh CASE
# Each case runs Zarnopicker in a tmux pane of its own with no display,
# types at it with send-keys, reads the screen with capture-pane, and
# checks standard output byte for byte, the exit status 0, an empty
# standard error and the terminal's modes after the run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../support/tmux_session.sh
. "$here/../../support/tmux_session.sh"
# shellcheck source=../../support/servers.sh
. "$here/../../support/servers.sh"
# shellcheck source=../../support/readme_blocks.sh
. "$here/../../support/readme_blocks.sh"

[ -x "${ZP_PICKER:-}" ] || fail "ZP_PICKER does not name the picker"

# The default window on the 80 by 24 pane: 25 by 12 cells, centred.
top=6
left=27
bottom=17
right=51
first_entry=$((top + 1))

# Keeps a picture of the screen for the documentation.
keep_screen() {
    [ -n "${ZP_SHOTS:-}" ] || return 0
    mkdir -p "$ZP_SHOTS"
    screen_text >"$ZP_SHOTS/$1.txt"
}

case_home_down_return() {
    start_picker "$fruit"
    wait_screen apple
    keys Down Down Home Down Enter
    finish_picker
    expect_output '2\n'
}

case_text_form() {
    start_picker "$fruit" TEXT
    wait_screen apple
    keys Down Down Enter
    finish_picker
    expect_output 'cherry\n'
}

case_escape() {
    start_picker "$fruit"
    wait_screen apple
    keys Escape
    finish_picker
    expect_output ''
}

case_alt_cancel_mnemonic() {
    start_picker "$fruit"
    wait_screen apple
    keys M-c
    finish_picker
    expect_output ''
}

case_ctrl_c() {
    start_picker "$fruit" TEXT
    wait_screen apple
    keys C-c
    finish_picker
    expect_output ''
}

case_alt_q() {
    start_picker "$fruit" TEXT
    wait_screen apple
    keys M-q
    finish_picker
    expect_output ''
}

case_menu_quit() {
    start_picker "$fruit"
    wait_screen apple
    keys F10
    wait_screen "About..."
    screen_text | grep -qE 'About\.\.\. +Alt\+\?' || fail "About... is not shown with Alt+?"
    screen_text | grep -qE 'Iconify +Alt\+I' || fail "Iconify is not shown with Alt+I"
    screen_text | grep -qE 'Quit +Alt\+Q' || fail "Quit is not shown with Alt+Q"
    keep_screen terminal-menu
    keys Down Down Enter
    finish_picker
    expect_output ''
}

case_menu_escape_then_pick() {
    start_picker "$fruit"
    wait_screen apple
    keys F10
    wait_screen "About..."
    keys Escape
    wait_screen_gone "About..."
    keys Down Enter
    finish_picker
    expect_output '2\n'
}

case_about_continue_pick() {
    start_picker "$fruit"
    wait_screen apple
    keys M-?
    wait_screen "About Zarnopicker"
    wait_screen "Version: 1.0 (27.7.2009)"
    wait_screen "[ Continue ]"
    keep_screen terminal-about
    # The window's input waits while the requester is open.
    keys Down
    keys Enter
    wait_screen_gone "About Zarnopicker"
    keys Down Enter
    finish_picker
    expect_output '2\n'
}

case_about_from_menu_click_continue() {
    start_picker "$fruit"
    wait_screen apple
    keys F10 Enter
    wait_screen "[ Continue ]"
    local row column
    row=$(screen_text | grep -nF "[ Continue ]" | cut -d: -f1)
    column=$(screen_text | sed -n "${row}p" | { IFS= read -r line; prefix=${line%%\[ Continue*}; echo ${#prefix}; })
    click $((row - 1)) $((column + 3))
    wait_screen_gone "About Zarnopicker"
    click $((first_entry + 2)) $((left + 3))
    finish_picker
    expect_output '3\n'
}

case_iconify_reopen_pick() {
    start_picker "$fruit"
    wait_screen apple
    keys M-i
    wait_screen_gone apple
    [ "$(screen_text | sed -n 24p)" = " Zarnopicker" ] || fail "no icon at the bottom left: \"$(screen_text | sed -n 24p)\""
    keys Enter
    wait_screen apple
    keys End Enter
    finish_picker
    expect_output '4\n'
}

case_iconify_gadget_click_icon() {
    start_picker "$fruit" TEXT
    wait_screen apple
    click $top $((right - 2))
    wait_screen_gone apple
    click 23 3
    wait_screen apple
    click $((first_entry + 3)) $((left + 2))
    finish_picker
    expect_output 'date\n'
}

case_click_entry() {
    start_picker "$fruit"
    wait_screen apple
    click $((first_entry + 2)) $((left + 5))
    finish_picker
    expect_output '3\n'
}

case_click_close_gadget() {
    start_picker "$fruit"
    wait_screen apple
    click $top $((left + 2))
    finish_picker
    expect_output ''
}

case_click_cancel() {
    start_picker "$fruit"
    wait_screen apple
    click $((bottom - 1)) $((left + 12))
    finish_picker
    expect_output ''
}

case_right_button_menu() {
    start_picker "$fruit"
    wait_screen apple
    mouse 2 10 10
    wait_screen "Quit"
    local row
    row=$(screen_text | grep -n "Quit" | head -n1 | cut -d: -f1)
    click $((row - 1)) 3
    finish_picker
    expect_output ''
}

case_title_in_frame() {
    start_picker "$fruit" TITLE "Fruit bowl"
    wait_screen apple
    screen_text | sed -n "$((top + 1))p" | grep -qF "[x] Fruit bowl " || fail "the title is not in the top edge"
    keys Escape
    finish_picker
    expect_output ''
}

case_default_size_centred() {
    start_picker "$fruit"
    wait_screen apple
    keep_screen terminal-window
    local corners
    corners="$(cell_at $top $left)$(cell_at $top $right)$(cell_at $bottom $left)$(cell_at $bottom $right)"
    [ "$corners" = "┌┐└┘" ] || fail "the corners at rows $top,$bottom and columns $left,$right are \"$corners\""
    [ -z "$(cell_at $((top - 1)) $left)$(cell_at $top $((left - 1)) | tr -d ' ')$(cell_at $top $((right + 1)))" ] ||
        fail "the frame is larger than 25 by 12"
    screen_text | sed -n "$((bottom))p" | grep -qF "Cancel" || fail "no Cancel button above the bottom edge"
    keys Escape
    finish_picker
    expect_output ''
}

case_size_in_cells() {
    # 400 by 160 pixels are 50 by 10 cells; wider than the pane is cut to it.
    start_picker "$fruit" WIDTH 400 HEIGHT 160
    wait_screen apple
    [ "$(cell_at 7 15)$(cell_at 7 64)$(cell_at 16 15)$(cell_at 16 64)" = "┌┐└┘" ] || fail "a 400 by 160 window is not 50 by 10 cells, centred"
    keys Escape
    finish_picker
    expect_output ''
}

case_oversized_and_flat() {
    start_picker "$fruit" WIDTH 5000 HEIGHT -3
    wait_screen apple
    [ "$(cell_at 9 0)$(cell_at 9 79)$(cell_at 13 0)$(cell_at 13 79)" = "┌┐└┘" ] || fail "an oversized, flat window does not span the pane at its smallest height"
    keys Down Enter
    finish_picker
    expect_output '2\n'
}

case_typing_jumps() {
    start_picker "$fruit"
    wait_screen apple
    keys d
    keys Home
    keys c h
    keys Enter
    finish_picker
    expect_output '3\n'
}

case_million_end_return() {
    seq 1 1000000 >"$SESSION_DIR/million.txt"
    PICKER_LIMIT=280
    WINDOW_LIMIT=270
    start_picker "$SESSION_DIR/million.txt"
    wait_screen "│1      "
    [ "$(cell_at $first_entry $right)" = "▒" ] || fail "the scroll thumb is not at the top of the list"
    keys End
    wait_screen "1000000"
    [ "$(cell_at $((first_entry + 7)) $right)" = "▒" ] || fail "the scroll thumb is not at the bottom after End"
    keys Enter
    finish_picker
    expect_output '1000000\n'
}

# An entry of 4 MB is drawn cut at the frame, ending with an ellipsis,
# and printed whole.
case_long_line_text() {
    local long="$SESSION_DIR/long.txt"
    {
        printf 'start of a long line '
        head -c 4000000 /dev/zero | tr '\0' x
        printf ' end\nshort\n'
    } >"$long"
    start_picker "$long" TEXT
    wait_screen "│short "
    screen_text | grep -qF "│start of a long line x…│" || fail "the long entry is not cut at the frame with an ellipsis"
    keys Enter
    finish_picker
    head -n 1 "$long" >"$SESSION_DIR/expected-long"
    cmp -s "$SESSION_DIR/expected-long" "$SESSION_DIR/stdout" ||
        fail "the long entry was printed as $(wc -c <"$SESSION_DIR/stdout") bytes, not $(wc -c <"$SESSION_DIR/expected-long")"
}

case_texts_shown_safely() {
    printf 'na\xc3\xafve\n\xe6\x97\xa5\xe6\x9c\xac wide\nbad\xff byte\ntab\there\nesc\033[2Jcode\n' >"$SESSION_DIR/odd.txt"
    start_picker "$SESSION_DIR/odd.txt" TEXT WIDTH 320
    wait_screen "naïve"
    local shown
    shown=$(screen_text)
    grep -qF "│日本 wide " <<<"$shown" || fail "a wide text is not shown in its columns"
    grep -qF "bad� byte" <<<"$shown" || fail "an invalid byte is not shown visibly"
    grep -qF "tab␉here" <<<"$shown" || fail "a tab is not shown as its symbol"
    grep -qF "esc␛[2Jcode" <<<"$shown" || fail "an escape sequence reached the terminal"
    local row
    row=$(grep -n "│日本" <<<"$shown" | cut -d: -f1)
    # The two wide characters fill four columns, so in the captured line
    # the right edge (column 59) comes two characters early.
    [ "$(cell_at $((row - 1)) 57)" = "│" ] || fail "the frame after a wide text is out of place"
    keys Down Down Enter
    finish_picker
    expect_output 'bad\377 byte\n'
}

# The default window's corners, top left and bottom right, centred on a
# pane of 60 by 20 cells.
recentred() {
    [ "$(cell_at 4 17)$(cell_at 15 41)" = "┌┘" ]
}

case_resize_recentres() {
    start_picker "$fruit"
    wait_screen apple
    tm resize-window -x 60 -y 20
    wait_for recentred || fail "the window is not centred after the resize"
    keys Escape
    finish_picker
    expect_output ''
}

case_sigterm() {
    start_picker "$fruit" TEXT
    wait_screen apple
    pkill -TERM -f "^$ZP_PICKER $fruit" || fail "no picker to send SIGTERM to"
    finish_picker
    expect_output ''
}

case_sighup() {
    start_picker "$fruit" TEXT
    wait_screen apple
    pkill -HUP -f "^$ZP_PICKER $fruit" || fail "no picker to send SIGHUP to"
    finish_picker
    expect_output ''
}

# Every signal whose default action ends a process and that can be
# caught. An interrupt, a termination or a hang-up ends the picker the
# way the close gadget does (status 0); any other ends it as the signal
# always would (the shell sees 128 + its number). Either way the
# terminal's modes are back as they were, and the pane has left the
# alternate screen, mouse reporting and the keypad's mode, with the
# cursor shown.
# A closed pipe is the one signal the picker may ignore: it then goes on,
# and ends as usual afterwards.
case_every_ending_signal() {
    local name status pid ignored
    for name in HUP INT TERM QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM \
        XCPU XFSZ VTALRM PROF SYS IO STKFLT PWR RTMIN RTMIN+7 RTMAX; do
        echo "--- SIG$name"
        restart_session
        PICKER_ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0 \
            start_picker "$fruit" TEXT
        wait_screen apple
        pid=$(picker_pid)
        [ -n "$pid" ] || fail "no picker to send SIG$name to"
        ignored=$(( (0x$(sed -n 's/^SigIgn:\t*//p' "/proc/$pid/status") >> ($(kill -l "$name") - 1)) & 1 ))
        [ "$ignored" = 0 ] || [ "$name" = PIPE ] || fail "SIG$name is ignored"
        kill -s "$name" "$pid" || fail "SIG$name could not be sent"
        case $name in
        HUP | INT | TERM) status=0 ;;
        *) status=$((128 + $(kill -l "$name"))) ;;
        esac
        if [ "$ignored" = 1 ]; then
            # That the signal does not end the picker shows only once the
            # picker has had the time to take it.
            sleep 0.5
            [ ! -e "$SESSION_DIR/done" ] || fail "the ignored SIG$name ended the picker"
            keys Escape
            status=0
        fi
        finish_picker "$status"
        expect_output ''
    done
}

# Two ending signals held back while the picker is stopped arrive at once
# when it continues: the second cannot wait for the first to be handled.
case_two_signals_while_stopped() {
    start_picker "$fruit" TEXT
    wait_screen apple
    local pid
    pid=$(picker_pid)
    [ -n "$pid" ] || fail "no picker to stop"
    [ "$(tm display-message -p '#{alternate_on}')" = 1 ] || fail "the picker is not on the alternate screen"
    kill -STOP "$pid"
    kill -TERM "$pid"
    kill -HUP "$pid"
    kill -CONT "$pid"
    wait_picker_end "$PICKER_LIMIT"
    local status
    status=$(cat "$SESSION_DIR/status")
    [ "$status" = $((128 + $(kill -l HUP))) ] || [ "$status" = $((128 + $(kill -l TERM))) ] ||
        fail "exit status $status, not that of the second signal"
    [ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "the terminal was left on the alternate screen"
    [ "$(screen_modes)" = "$screen_modes_found" ] || fail "the pane was left with $(screen_modes)"
    cmp -s "$SESSION_DIR/modes-before" "$SESSION_DIR/modes-after" || fail "terminal modes changed"
}

# What a user of the picker would notice, as steps and the line picked.
# A step is a key for send-keys, wait:TEXT or gone:TEXT (an underscore
# stands for a space) to wait for the screen to show or lose the text, or
# click:ROW,COLUMN.
case_what_users_notice() {
    printf 'apple\nBanana\ncherry\nDate\n' >"$SESSION_DIR/mixed.txt"
    seq 1 30 >"$SESSION_DIR/thirty.txt"
    local name file steps expected step place
    while IFS='|' read -r name file steps expected <&3; do
        echo "--- $name"
        restart_session
        start_picker "$SESSION_DIR/$file" TEXT
        wait_screen Cancel
        for step in $steps; do
            case $step in
            wait:*)
                step=${step#wait:}
                wait_screen "${step//_/ }"
                ;;
            gone:*)
                step=${step#gone:}
                wait_screen_gone "${step//_/ }"
                ;;
            click:*)
                place=${step#click:}
                click "${place%,*}" "${place#*,}"
                ;;
            *) keys "$step" ;;
            esac
        done
        finish_picker
        expect_output "$expected\n"
    done 3<<ROWS
typing finds a line in either case|mixed.txt|b Enter|Banana
typing an upper-case letter finds a lower-case line|mixed.txt|C Enter|cherry
Page Down moves a page of rows but one|thirty.txt|PageDown PageDown Enter|15
Page Up moves back a page of rows but one|thirty.txt|End PageUp Enter|23
a click picks the line shown after scrolling|thirty.txt|End wait:│23 click:$((first_entry + 2)),$((left + 3))|25
Esc closes the About box|mixed.txt|M-? wait:About_Zarnopicker Escape gone:About_Zarnopicker Down Enter|Banana
ROWS
}

# A line of the screen (0-based) as it shows, waited for until it starts
# with the text from the given column on.
wait_row() {
    wait_for row_shows "$@" || fail "row $1 never showed \"$3\" from column $2"
}

row_shows() {
    # Columns are counted in characters, box characters among them.
    local LC_ALL=C.UTF-8 row=$1 column=$2 text=$3 line
    line=$(screen_text | sed -n "$((row + 1))p") && [ "${line:column:${#text}}" = "$text" ]
}

# Mouse steps as a person makes them, and the line picked, if any. A step
# is press:ROW,COLUMN, drag:ROW,COLUMN (a move with the left button held),
# release:ROW,COLUMN, double:ROW,COLUMN (two quick clicks), a key for
# send-keys, or wait:TEXT and gone:TEXT (an underscore for a space) to
# wait for the screen to show or lose the text; "@continue" in a place
# stands for the About box's Continue button. A key after the mouse steps
# shows that they picked nothing: a pick would have ended the picker
# before it.
mouse_steps() {
    local step place row column
    for step in "$@"; do
        place=${step#*:}
        if [ "$place" = "@continue" ]; then
            row=$(screen_text | grep -nF "[ Continue ]" | cut -d: -f1)
            [ -n "$row" ] || fail "no Continue button on the screen"
            column=$(screen_text | sed -n "${row}p" | { IFS= read -r line; prefix=${line%%\[ Continue*}; echo ${#prefix}; })
            place="$((row - 1)),$((column + 3))"
        fi
        row=${place%,*}
        column=${place#*,}
        case $step in
        press:*) mouse 0 "$row" "$column" ;;
        drag:*) mouse 32 "$row" "$column" ;;
        release:*) mouse 3 "$row" "$column" ;;
        double:*) click "$row" "$column" && click "$row" "$column" ;;
        wait:*) wait_screen "${place//_/ }" ;;
        gone:*) wait_screen_gone "${place//_/ }" ;;
        *) keys "$step" ;;
        esac
    done
}

# A click acts on what it was pressed and released on, as in the window:
# a row, a gadget, the Cancel button, the About box's Continue. The
# window with the About box runs the height of the pane, so that the
# Continue button is over one of its rows.
case_a_click_acts_where_it_is_let_go() {
    seq 1 30 >"$SESSION_DIR/thirty.txt"
    local name arguments steps expected
    while IFS='|' read -r name arguments steps expected <&3; do
        echo "--- $name"
        restart_session
        read -ra arguments <<<"$arguments"
        start_picker "${arguments[@]}"
        wait_screen Cancel
        # shellcheck disable=SC2086 # the steps are words
        mouse_steps $steps
        finish_picker
        expect_output "$expected"
    done 3<<ROWS
pressed and released on a row, it picks the row|$fruit|press:$((first_entry + 1)),$((left + 3)) release:$((first_entry + 1)),$((left + 5))|2\n
pressed on a row and released over Cancel, it picks nothing|$fruit|press:$((first_entry + 1)),$((left + 3)) release:$((bottom - 1)),$((left + 12)) Escape|
pressed with no release, it picks nothing|$fruit|press:$((first_entry + 1)),$((left + 3)) Escape|
pressed on a row, it highlights the row|$fruit|press:$((first_entry + 2)),$((left + 3)) release:$top,$left Enter|3\n
dragged to another row, it moves the highlight and picks nothing|$fruit|press:$((first_entry + 1)),$((left + 3)) drag:$((first_entry + 3)),$((left + 3)) release:$((first_entry + 3)),$((left + 3)) Enter|4\n
dragged away and back, it picks the row|$fruit|press:$((first_entry + 1)),$((left + 3)) drag:$((first_entry + 3)),$((left + 3)) drag:$((first_entry + 1)),$((left + 3)) release:$((first_entry + 1)),$((left + 3))|2\n
pressed on Cancel and released on a row, it picks nothing|$fruit|press:$((bottom - 1)),$((left + 12)) release:$((first_entry + 1)),$((left + 3)) Down Enter|2\n
pressed and released on Cancel, it cancels|$fruit|press:$((bottom - 1)),$((left + 12)) release:$((bottom - 1)),$((left + 4))|
pressed on the close gadget and released elsewhere, it does nothing|$fruit|press:$top,$((left + 2)) release:$((top + 3)),$((left + 2)) Enter|1\n
pressed on the iconify gadget and released elsewhere, it does nothing|$fruit|press:$top,$((right - 2)) release:$top,$((right - 8)) Enter|1\n
a double click on the About box's Continue picks nothing|$SESSION_DIR/thirty.txt HEIGHT 400|M-? wait:[_Continue_] double:@continue gone:About_Zarnopicker Escape|
a press on the About box's Continue released elsewhere leaves it open|$SESSION_DIR/thirty.txt HEIGHT 400|M-? wait:[_Continue_] press:@continue release:0,0 Down wait:About_Zarnopicker Enter gone:About_Zarnopicker Escape|
ROWS
}

# The scroll bar in the frame's right side answers the mouse as the
# window's does: a click on its track turns a page and leaves the
# highlight where it was, its thumb follows a drag.
case_scroll_bar_answers_the_mouse() {
    seq 1 30 >"$SESSION_DIR/thirty.txt"
    local track_end=$((first_entry + 7))
    local name steps shown expected
    while IFS='|' read -r name steps shown expected <&3; do
        echo "--- $name"
        restart_session
        start_picker "$SESSION_DIR/thirty.txt" TEXT
        wait_screen Cancel
        # shellcheck disable=SC2086 # the steps are words
        mouse_steps $steps
        wait_row "$first_entry" "$((left + 1))" "$shown "
        keys Enter
        finish_picker
        expect_output "$expected\n"
    done 3<<ROWS
a click below the thumb turns a page|press:$((first_entry + 5)),$right release:$((first_entry + 5)),$right|9|1
two pages down and one back|press:$track_end,$right release:$track_end,$right press:$track_end,$right release:$track_end,$right press:$first_entry,$right release:$first_entry,$right|9|1
the thumb dragged to the end of the track|press:$first_entry,$right drag:$((first_entry + 4)),$right drag:$track_end,$right release:$track_end,$right|23|1
the thumb dragged half way|press:$first_entry,$right drag:$((first_entry + 3)),$right release:$((first_entry + 3)),$right|12|1
a row picked after a page|press:$track_end,$right release:$track_end,$right press:$((first_entry + 2)),$((left + 2)) Down|9|12
ROWS
}

# Esc followed at once by another key's sequence is Esc on its own, and
# the key after it is read as itself: Esc then Down ends the picker, and
# in the menu Esc then Down closes the menu and moves the highlight.
case_escape_then_a_key() {
    start_picker "$fruit"
    wait_screen apple
    keys Escape Down
    finish_picker
    expect_output ''
    restart_session
    start_picker "$fruit"
    wait_screen apple
    keys F10
    wait_screen "About..."
    keys Escape Down Enter
    finish_picker
    expect_output '2\n'
}

# Cancel is drawn in reverse: on the bottom row, reverse video starts at
# a bracket.
cancel_reversed() {
    tm capture-pane -p -e | sed -n "$bottom"p | grep -qF $'\033[7m['
}

# Tab moves the focus between the list and Cancel, drawn in reverse from
# bracket to bracket, and Return, Enter or Space press what has it.
case_return_presses_what_has_the_focus() {
    local name steps expected
    while IFS='|' read -r name steps expected <&3; do
        echo "--- $name"
        restart_session
        start_picker "$fruit"
        wait_screen apple
        # shellcheck disable=SC2086 # the steps are keys
        keys $steps
        finish_picker
        expect_output "$expected"
    done 3<<ROWS
Tab then Return presses Cancel|Tab Enter|
Tab then keypad Enter presses Cancel|Tab KPEnter|
Tab then Space presses Cancel|Tab Space|
Tab twice gives the list the focus back|Down Tab Tab Enter|2\n
Shift+Tab moves the focus too|BTab Enter|
a list key takes the focus back to the list|Tab Down Enter|2\n
ROWS
    restart_session
    start_picker "$fruit"
    wait_screen apple
    cancel_reversed && fail "Cancel is drawn with the focus at the start"
    keys Tab
    wait_for cancel_reversed || fail "Cancel is not drawn in reverse once it has the focus"
    keys Escape
    finish_picker
    expect_output ''
}

# A row wider than the list ends with an ellipsis, "..." where the
# charset is ASCII; a row that fits has none.
case_cut_rows_end_with_an_ellipsis() {
    printf '%s\n' "exactly twenty-three ch" "twenty-four characters.." "short" >"$SESSION_DIR/widths.txt"
    local charset
    for charset in UTF-8 ASCII; do
        echo "--- $charset"
        restart_session
        if [ $charset = ASCII ]; then
            PICKER_LANG=C PICKER_LC_ALL=C start_picker "$SESSION_DIR/widths.txt" TEXT
            wait_row $((first_entry + 1)) $((left + 1)) "twenty-four characte..."
        else
            start_picker "$SESSION_DIR/widths.txt" TEXT
            wait_row $((first_entry + 1)) $((left + 1)) "twenty-four characters…"
        fi
        wait_row $first_entry $((left + 1)) "exactly twenty-three ch"
        keys Down Enter
        finish_picker
        expect_output 'twenty-four characters..\n'
    done
}

# Left and Right scroll the list across by half its width, no further
# than a row goes on, so that a cut row can be read to its end.
case_rows_scroll_across() {
    local long=0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX
    printf '%s\n' "$long" "short" >"$SESSION_DIR/long.txt"
    start_picker "$SESSION_DIR/long.txt" TEXT
    wait_row $first_entry $((left + 1)) "0123456789abcdefghijkl…"
    keys Right
    wait_row $first_entry $((left + 1)) "…cdefghijklmnopqrstuvw…"
    wait_row $((first_entry + 1)) $((left + 1)) "                       "
    keys Left
    wait_row $first_entry $((left + 1)) "0123456789abcdefghijkl…"
    keys Right Right Right Right Right
    wait_row $first_entry $((left + 1)) "…JKLMNOPQRSTUVWX       "
    keys Enter
    finish_picker
    expect_output "$long\n"
}

# The toolkit's graphical libraries, and the picker's library of its
# window on the desktop, take memory and start-up time that a run in the
# terminal has no use for: none of them is loaded.
case_no_graphical_libraries() {
    local pid maps
    start_picker "$fruit"
    wait_screen apple
    pid=$(picker_pid)
    [ -n "$pid" ] || fail "no picker runs in the pane"
    maps=$(cat "/proc/$pid/maps") || fail "the picker's mappings cannot be read"
    grep -q libQt6Core <<<"$maps" || fail "the picker maps no Qt Core, so its mappings tell nothing: $maps"
    if grep -E 'libQt6(Gui|Widgets)|zarnopicker-desktop' <<<"$maps"; then
        fail "a run in the terminal loaded what only the desktop needs"
    fi
    keys Escape
    finish_picker
    expect_output ''
}

# A terminal that cannot move its cursor gets no drawing: the window
# cannot open there.
case_dumb_terminal() {
    PICKER_TERM=dumb start_picker "$fruit"
    finish_picker
    expect_output "Zarnopicker ERROR: Can't open main window\n"
    screen_text | grep -qF apple && fail "the window was drawn on a dumb terminal"
}

# A terminal whose description pads its strings: the padding is never
# written as it stands, whether the picker ends as usual or at once.
case_padded_terminal_strings() {
    local how
    for how in Enter QUIT; do
        echo "--- $how"
        restart_session
        PICKER_TERM=vt100 start_picker "$fruit" TEXT
        wait_screen apple
        if [ $how = Enter ]; then
            keys Down Enter
            finish_picker
            expect_output 'banana\n'
        else
            kill -QUIT "$(picker_pid)"
            finish_picker $((128 + $(kill -l QUIT)))
            expect_output ''
        fi
        screen_text | grep -qF '$<' && fail "padding reached the screen: $(screen_text | grep -F '$<')"
    done
}

# Stopped from the keyboard or by a signal, the picker gives the terminal
# back as it found it, so that the shell's prompt works, and draws itself
# again once it is brought back.
case_stopped_and_brought_back() {
    local how
    for how in C-z TSTP; do
        echo "--- $how"
        restart_session
        start_shell
        keys "stty -g >$(printf %q "$SESSION_DIR/modes-before")" Enter
        keys "$(printf '%q %q TEXT >%q' "$ZP_PICKER" "$fruit" "$SESSION_DIR/stdout")" Enter
        wait_screen apple
        if [ $how = C-z ]; then
            keys C-z
        else
            kill -TSTP "$(picker_pid)"
        fi
        wait_screen Stopped
        [ "$(screen_modes)" = "$screen_modes_found" ] || fail "stopped, the picker left the pane with $(screen_modes)"
        # Written under another name and renamed, so that the file is
        # whole once it is there.
        keys "stty -g >$(printf %q "$SESSION_DIR/modes.part") && mv $(printf '%q %q' "$SESSION_DIR/modes.part" "$SESSION_DIR/modes-after")" Enter
        wait_file "$SESSION_DIR/modes-after"
        cmp -s "$SESSION_DIR/modes-before" "$SESSION_DIR/modes-after" ||
            fail "stopped, the picker left the modes $(cat "$SESSION_DIR/modes-after"), not $(cat "$SESSION_DIR/modes-before")"
        keys fg Enter
        wait_screen apple
        keys Down Enter
        wait_screen_gone apple
        keys 'echo "picker status $?"' Enter
        wait_screen "picker status 0"
        expect_output 'banana\n'
    done
}

# The display lost while the About box is open over the window in the
# terminal: the picker ends as its close gadget would.
case_display_lost_in_terminal_about() {
    start_display
    start_picker "$fruit" PUBSCREEN Terminal TEXT
    wait_screen apple
    keys M-?
    wait_screen "About Zarnopicker"
    stop_xvfb
    finish_picker
    expect_output ''
}

# The text console has no alternate screen: what was drawn is cleared on
# the way out instead of staying above the prompt.
case_no_alternate_screen() {
    PICKER_TERM=linux start_picker "$fruit" TEXT
    wait_screen apple
    [ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "the console's terminal type used an alternate screen"
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
    [ -z "$(screen_text | tr -d ' \n')" ] || fail "the window stayed on the screen"
}

# Where the meta key sets the eighth bit and the charset is ASCII, Alt+C
# arrives as one byte and is the Cancel button's key.
case_eight_bit_alt_cancels() {
    PICKER_LANG=C PICKER_LC_ALL=C PICKER_TERM=xterm start_picker "$fruit" TEXT
    wait_screen apple
    tm send-keys -H e3
    finish_picker
    expect_output ''
}

# In UTF-8 the same letter is typed, and finds its line.
case_typed_letter_is_not_alt() {
    printf 'apple\n\xc3\xa3o\ncherry\n' >"$SESSION_DIR/letters.txt"
    PICKER_TERM=xterm start_picker "$SESSION_DIR/letters.txt" TEXT
    wait_screen apple
    tm send-keys -H c3 a3
    keys Enter
    finish_picker
    expect_output '\303\243o\n'
}

# Standard output on the terminal itself: the result appears once the
# window has gone, not inside it.
case_output_on_terminal() {
    PICKER_STDOUT=terminal start_picker "$fruit" TEXT
    wait_screen apple
    keys Down Enter
    finish_picker
    [ "$(screen_text | sed -n 1p)" = "banana" ] || fail "the result is not on the terminal: \"$(screen_text | sed -n 1p)\""
    [ -z "$(screen_text | sed -n 2,24p | tr -d ' \n')" ] || fail "something of the window stayed on the terminal"
}

case_pubscreen_terminal_with_display() {
    start_display
    start_picker "$fruit" PUBSCREEN Terminal TEXT
    wait_screen apple
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
}

# With a display, the requester of a window in the terminal opens over
# it in the terminal, not on the desktop.
case_about_on_terminal_with_display() {
    start_display
    start_picker "$fruit" PUBSCREEN Terminal TEXT
    wait_screen apple
    keys M-?
    wait_screen "About Zarnopicker"
    keys Enter
    wait_screen_gone "About Zarnopicker"
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
}

case_workbench_with_display_is_not_terminal() {
    start_display
    start_picker "$fruit"
    timeout "$WINDOW_LIMIT" xdotool search --sync --onlyvisible --name '^Zarnopicker$' >/dev/null ||
        fail "with a display, no window opened on it"
    screen_text | grep -qF apple && fail "with a display, Workbench was drawn in the terminal"
    pkill -TERM -f "^$ZP_PICKER $fruit"
    wait_picker_end 20
}

# German texts in a UTF-8 terminal, whether or not this machine has the
# German locale's data installed.
case_translated_texts() {
    PICKER_LANG=de_DE.UTF-8 PICKER_LC_ALL='' start_picker "$fruit"
    wait_screen Abbrechen
    keys F10
    wait_screen "Über..."
    screen_text | grep -qE 'Beenden +Alt\+B' || fail "Beenden is not shown with Alt+B"
    keys Escape
    wait_screen_gone "Über..."
    keys M-a
    finish_picker
    expect_output ''
}

case_no_display_no_terminal() {
    command -v setsid >/dev/null || fail "setsid is not installed"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM setsid -w "$ZP_PICKER" "$fruit" \
        </dev/null >"$SESSION_DIR/stdout" 2>"$SESSION_DIR/stderr"
    local status=$?
    [ $status = 0 ] || fail "exit status $status"
    [ ! -s "$SESSION_DIR/stderr" ] || fail "standard error: $(cat "$SESSION_DIR/stderr")"
    expect_output "Zarnopicker ERROR: Can't open main window\n"
}

# WAYLAND_DISPLAY naming a socket that closes every connection names no
# display: with no X display either, "Workbench" is the terminal.
case_broken_wayland_is_no_display() {
    start_server wayland closing_socket.py "$XDG_RUNTIME_DIR/wayland-broken"
    unset DISPLAY
    export WAYLAND_DISPLAY=wayland-broken ZP_KEEP_DISPLAY=1
    start_picker "$fruit" TEXT
    wait_screen apple
    keys Down Enter
    finish_picker
    expect_output 'banana\n'
}

# A pick written to a pipe whose reader has gone: the picker still ends
# with status 0 and writes nothing on standard error.
case_pick_into_closed_pipe() {
    local picker=$ZP_PICKER
    # shellcheck disable=SC2016 # expanded by the wrapper when it runs
    printf '#!/usr/bin/env bash\n%q "$@" | true\nexit "${PIPESTATUS[0]}"\n' "$picker" >"$SESSION_DIR/piped.sh"
    chmod +x "$SESSION_DIR/piped.sh"
    ZP_PICKER=$SESSION_DIR/piped.sh start_picker "$fruit" TEXT
    wait_screen apple
    keys Down Enter
    finish_picker
    expect_output ''
}

# The display lost while the window is in the terminal: the picker ends as
# its close gadget would, and leaves the terminal as it found it.
case_display_lost_under_terminal_window() {
    start_display
    start_picker "$fruit" PUBSCREEN Terminal TEXT
    wait_screen apple
    stop_xvfb
    finish_picker
    expect_output ''
}

# Picture N of the README's "In a terminal", the Nth block without a
# language there.
readme_picture() {
    readme_block "In a terminal" "$1" ""
}

# True when the screen shows the picture in the file: its lines one under
# the other, from the same column on.
screen_shows() {
    # Columns are counted in characters, box characters among them.
    local LC_ALL=C.UTF-8 picture=() screen=() row col i prefix
    mapfile -t picture <"$1"
    mapfile -t screen < <(screen_text)
    for ((row = 0; row + ${#picture[@]} <= ${#screen[@]}; row++)); do
        [[ ${screen[row]} == *"${picture[0]}"* ]] || continue
        prefix=${screen[row]%%"${picture[0]}"*}
        col=${#prefix}
        for ((i = 1; i < ${#picture[@]}; i++)); do
            [[ ${screen[row + i]:col:${#picture[i]}} == "${picture[i]}" ]] || continue 2
        done
        return 0
    done
    return 1
}

wait_picture() {
    wait_for screen_shows "$1" || fail "the screen never showed the README's picture:
$(cat "$1")"
}

# The README's pictures are what the picker shows on the example file:
# the window, then its Project menu.
case_readme_pictures() {
    local n
    for n in 1 2; do
        readme_picture $n >"$SESSION_DIR/picture-$n"
        [ -s "$SESSION_DIR/picture-$n" ] || fail "the README has no picture $n under \"In a terminal\""
    done
    [ -z "$(readme_picture 3)" ] || fail "the README has a third picture under \"In a terminal\", which no case checks"
    start_picker "$here/../../../examples/fruit.txt"
    wait_picture "$SESSION_DIR/picture-1"
    keys F10
    wait_picture "$SESSION_DIR/picture-2"
    keys Escape
    wait_screen_gone "About..."
    keys Escape
    finish_picker
    expect_output ''
}

run_case "${1:-}"
