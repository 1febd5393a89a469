#!/usr/bin/env bash
# The man pages format without a warning, and tavelo-respace(1) describes exactly the options
# of the tool's --help.
#
#   man_pages_test.sh TOOL MAN_DIR
set -euo pipefail
tool=$1
pages=$2
. "$(dirname "$0")/options.sh"
status=0
for page in "$pages"/*.1; do
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "man_pages_test: $page: $warnings" >&2
        status=1
    fi
    # The page renders as man shows it, with its name and sections.
    rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
        grep -q "^$section\$" <<<"$rendered" || {
            echo "man_pages_test: $page has no $section section" >&2
            status=1
        }
    done
done

# The options the page describes: the first words of the tagged paragraphs under OPTIONS.
described=$(awk '
    /^\.SH/ { inside = ($0 ~ /^\.SH OPTIONS/) ; next }
    inside && tagged { gsub(/\\-/, "-"); gsub(/"/, ""); for (i = 2; i <= NF; i++) if ($i ~ /^-/) { sub(/[,]$/, "", $i); print $i } ; tagged = 0; next }
    inside && /^\.TP/ { tagged = 1 }' "$pages/tavelo-respace.1" | sort -u)
listed=$(help_options "$tool")
missing=$(comm -23 <(echo "$listed") <(echo "$described"))
extra=$(comm -13 <(echo "$listed") <(echo "$described") | grep -vxE -- '-h|--' || true)
if [ -n "$missing" ]; then
    echo "man_pages_test: tavelo-respace(1) does not describe:" $missing >&2
    status=1
fi
if [ -n "$extra" ]; then
    echo "man_pages_test: tavelo-respace(1) describes options the tool does not list:" $extra >&2
    status=1
fi

# The formats the page lists under FORMATS (the first word of each tagged paragraph) are the
# ones the tool's --help lists as written.
page_formats=$(awk '
    /^\.SH/ { inside = ($0 ~ /^\.SH FORMATS/) ; next }
    inside && tagged { print $2; tagged = 0; next }
    inside && /^\.TP/ { tagged = 1 }' "$pages/tavelo-respace.1" | sort)
if [ "$page_formats" != "$(help_formats "$tool")" ]; then
    echo "man_pages_test: tavelo-respace(1) lists the formats" $page_formats \
        "where the tool writes" $(help_formats "$tool") >&2
    status=1
fi
[ $status -eq 0 ] && echo "man_pages_test: $(echo "$listed" | wc -l) options described, pages clean"
exit $status
