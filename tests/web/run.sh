#!/usr/bin/env bash
# The page's tests: the engine in WebAssembly against the native tool over whole folders of
# airfoils (node), then the page in headless Chromium (Selenium, Debian's python3) and in
# headless Firefox (puppeteer-core over WebDriver BiDi, node's test runner).
#
#   tests/web/run.sh BUILD WEB [AIRFOILS_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
# The airfoils where the native tests find them (beside the project, or beside the repository
# this clone was made from), unless given.
# shellcheck source=../../bench/airfoils.sh
source "$here/bench/airfoils.sh"
airfoils=$(tavelo_airfoils "$build" "${3:-}")

node "$here/tests/web/engine_matches_tool.mjs" "$web/js/tavelo-engine.js" \
    "$build/cli/tavelo-respace" "$airfoils"
TAVELO_WEB="$web" TAVELO_TOOL="$build/cli/tavelo-respace" TAVELO_AIRFOILS_DIR="$airfoils" \
    /usr/bin/python3 -m pytest -q -p no:cacheprovider "$here/tests/web"
TAVELO_WEB="$web" TAVELO_TOOL="$build/cli/tavelo-respace" TAVELO_AIRFOILS_DIR="$airfoils" \
    node --test "$here/tests/web/page_in_firefox.mjs"
