# Sourced by the benchmark scripts and the page's test: the folder of real airfoils, found where
# the tests find it.
#
#   tavelo_airfoils BUILD_DIR [DIR]
#
# Prints the folder: DIR when given, else $TAVELO_AIRFOILS_DIR, else the one the build's tests
# read (TAVELO_AIRFOILS_DIR in BUILD_DIR/CMakeCache.txt), else, as CMake looks for it,
# ../shared/airfoils beside the project or beside the repository this clone was made from. A
# folder given is taken as it is, never replaced by one found.
# Fails, saying where it looked, when that folder holds no arf/ and uiuc/ files to time.
tavelo_airfoils() {
    local build=$1 dir=${2:-${TAVELO_AIRFOILS_DIR:-}}
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ -z "$dir" ] && [ -f "$build/CMakeCache.txt" ]; then
        dir=$(sed -n 's/^TAVELO_AIRFOILS_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
        [ -d "$dir" ] || dir=""
    fi
    if [ -z "$dir" ]; then
        local origin
        origin=$(git -C "$root" remote get-url origin 2>/dev/null | sed 's#^file://##' || true)
        if [ -d "$root/../shared/airfoils/arf" ]; then
            dir="$root/../shared/airfoils"
        elif [[ $origin == /* ]] && [ -d "$origin/../shared/airfoils/arf" ]; then
            dir="$origin/../shared/airfoils"
        fi
    fi
    local sub
    for sub in arf uiuc; do
        if [ -z "$dir" ] || ! compgen -G "$dir/$sub/*" >/dev/null; then
            echo "no airfoil files in '${dir:-(no folder found)}/$sub'; give the folder" \
                "with --airfoils DIR or TAVELO_AIRFOILS_DIR" >&2
            return 1
        fi
    done
    (cd "$dir" && pwd)
}

# The inputs of a batch benchmark: DIR when given (a folder of airfoil files), else the uiuc/
# folder of tavelo_airfoils. Fails when the folder holds no file.
#
#   tavelo_inputs BUILD_DIR [DIR]
tavelo_inputs() {
    local dir=${2:-}
    if [ -z "$dir" ]; then
        dir=$(tavelo_airfoils "$1") || return 1
        dir="$dir/uiuc"
    fi
    if ! compgen -G "$dir/*" >/dev/null; then
        echo "no files in '$dir': nothing to time" >&2
        return 1
    fi
    (cd "$dir" && pwd)
}
