# The options that `tavelo-respace --help` lists, one a line: sourced by the packaging tests.
help_options() {
    "$1" --help | grep -oE '^ +-(-[a-z][a-z-]*|[a-z])' | tr -d ' ' | sort -u
}
