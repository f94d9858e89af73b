#!/bin/sh
# Asks the user to pick a line of FILE and prints that line.
#   pick-line.sh FILE [KEYWORD...]
# The keywords (TITLE, WIDTH, ...) are handed on to Zarnopicker.
# Status: 0 and the line on standard output after a pick; 1 and nothing
# after a Cancel; 2 and a message on standard error when Zarnopicker
# reports an error.
#
# Zarnopicker always ends with status 0 and prints its errors on standard
# output, so the number it prints is what tells the three apart: a pick is
# digits only, a Cancel prints nothing, and anything else is an error
# line. The text is then taken from the file by that number, which works
# for every line, even an empty one or one that reads like an error.

if [ $# -lt 1 ]; then
    echo "usage: pick-line.sh FILE [KEYWORD...]" >&2
    exit 2
fi
file=$1

number=$(Zarnopicker "$@")
case $number in
'')
    exit 1
    ;;
*[!0-9]*)
    printf '%s\n' "$number" >&2
    exit 2
    ;;
esac
sed -n "${number}p" "$file"
