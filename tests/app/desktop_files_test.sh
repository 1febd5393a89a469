#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads from it: the desktop
# entry validates without a hint, passes the file it is asked to open, and lists exactly the
# MIME types the installed definition declares; the definition is well-formed XML and builds a
# MIME database in which *.arf and *.dat name those types.
#
#   desktop_files_test.sh BUILD_DIR
set -euo pipefail
build="$1"
validate="${DESKTOP_FILE_VALIDATE:-desktop-file-validate}"
xmllint="${XMLLINT:-xmllint}"
update="${UPDATE_MIME_DATABASE:-update-mime-database}"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/tavelo.desktop"
mime="$prefix/share/mime/packages/tavelo.xml"
[[ -f "$entry" ]] || fail "no installed desktop entry"
[[ -f "$mime" ]] || fail "no installed MIME definition"

# desktop-file-validate exits 0 on hints and warnings; any line it prints is a finding.
report=$("$validate" "$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z "$report" ]] || fail "desktop-file-validate: $report"
grep -qx 'Exec=tavelo %f' "$entry" || fail "the entry does not pass the file: $(grep '^Exec=' "$entry")"

"$xmllint" --noout "$mime" || fail "the MIME definition is not well-formed"

listed=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
defined=$(grep -o '<mime-type type="[^"]*"' "$mime" | sed 's/.*type="\([^"]*\)"/\1/' | sort)
[[ -n "$listed" ]] || fail "the entry lists no MIME type"
[[ "$listed" == "$defined" ]] || fail "the entry lists [$listed], the definition declares [$defined]"

"$update" "$prefix/share/mime" 2>/dev/null
globs="$prefix/share/mime/globs2"
grep -q ':application/x-tavelo-arf:\*\.arf$' "$globs" || fail "*.arf is not application/x-tavelo-arf"
grep -q ':application/x-airfoil-dat:\*\.dat$' "$globs" || fail "*.dat is not application/x-airfoil-dat"
for type in $defined; do
    [[ -f "$prefix/share/mime/$type.xml" ]] || fail "the database holds no $type"
done
echo "desktop entry and MIME definition: valid"
