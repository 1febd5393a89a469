# The options that `tavelo-respace --help` lists, one a line: sourced by the packaging tests.
help_options() {
    "$1" --help | grep -oE '^ +-(-[a-z][a-z-]*|[a-z])' | tr -d ' ' | sort -u
}
# The formats that -f takes, one a line: the lines under "-f FORMAT" in the help.
help_formats() {
    "$1" --help | awk '/^  -f FORMAT/ { inside = 1; next }
        inside && substr($0, 1, 18) == sprintf("%18s", "") && substr($0, 19, 1) ~ /[a-z]/ { print $1; next }
        { inside = inside && substr($0, 1, 16) == sprintf("%16s", "") }' | sort
}
