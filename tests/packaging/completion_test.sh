#!/usr/bin/env bash
# The bash completion of tavelo-respace offers the tool's options and their values, and file
# names otherwise.
#
#   completion_test.sh TOOL COMPLETION_FILE
set -uo pipefail
tool=$1
. "$(dirname "$0")/options.sh"
. "$2"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir folder
touch e387.dat naca4412.arf picture.svg notes.txt

# complete WORD... : the offers for the last word of the command line tavelo-respace WORD...
complete_words() {
    COMP_WORDS=(tavelo-respace "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _tavelo_respace
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    if [ "$got" != "$want" ]; then
        echo "completion_test: tavelo-respace $* <TAB> offers '$got', not '$want'" >&2
        failures=$((failures + 1))
    fi
}

expect "--method" --me
expect "--normalize" --no
expect "contour x" --method ""
expect "contour" --method c
expect "$(help_formats "$tool" | tr '\n' ' ' | sed 's/ $//')" -o folder -f ""  # the help's formats
expect "dxf" -o folder -f dx
expect "0 0.5 0.8 1" --te-gap 0 --te-blend ""
expect "" --chord ""                             # a length: nothing to offer
expect "e387.dat" --like e
expect "folder" -o ""
expect "folder picture.svg" --plot ""             # a single run: the picture's name
expect "e387.dat folder naca4412.arf notes.txt picture.svg" -o folder --plot ""  # a batch: files
expect "e387.dat" -n 81 e
expect "e387.dat folder naca4412.arf notes.txt picture.svg" --report ""
expect "" -- --me                                 # after --, file names only: no option
expect "e387.dat" -- e
expect "51" -n 5

# Every option of the tool's --help is offered.
offered=$(complete_words - | tr ' ' '\n')
for option in $(help_options "$tool"); do
    grep -qx -- "$option" <<<"$offered" || {
        echo "completion_test: the option $option is not offered" >&2
        failures=$((failures + 1))
    }
done
[ $failures -eq 0 ] && echo "completion_test: every case offers what it should"
exit $((failures > 0))
