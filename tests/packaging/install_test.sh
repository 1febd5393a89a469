#!/usr/bin/env bash
# cmake --install puts the man pages and the bash completion beside the programs, and the man
# pages read as man shows them from there.
#
#   install_test.sh BUILD_DIR GUI(ON|OFF)
set -euo pipefail
build=$1
gui=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(bin/tavelo-respace share/man/man1/tavelo-respace.1.gz
    share/bash-completion/completions/tavelo-respace)
[ "$gui" = ON ] && expected+=(bin/tavelo share/man/man1/tavelo.1.gz)
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || { echo "install_test: nothing installed at $file" >&2; exit 1; }
done
# man finds the page in the prefix's man folder, as it does in ~/.local/share/man.
page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man tavelo-respace 2>/dev/null | col -bx)
grep -qE '^ +tavelo-respace +- +respace +airfoil' <<<"$page" || {
    echo "install_test: man does not show the installed page:" >&2
    echo "$page" | head -5 >&2
    exit 1
}
# The Python package is pip's to install in a prefix like this one (the .deb has its own).
[ ! -e "$prefix/lib/python3" ] || { echo "install_test: a Python folder was installed" >&2; exit 1; }
echo "install_test: ${#expected[@]} files installed, the man page reads with man"
