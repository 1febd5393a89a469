# The options that `tavelo-respace --help` lists, one a line: sourced by the packaging tests.
help_options() {
    "$1" --help | grep -oE '^ +-(-[a-z][a-z-]*|[a-z])' | tr -d ' ' | sort -u
}

# The formats that `tavelo-respace --help` lists as written, their names one a line.
help_formats() {
    "$1" --help | awk '/^Formats written/ { inside = 1; next } inside && /^$/ { exit }
        inside { print $1 }' | sort
}
