# Shared by scripts/play, scripts/test, scripts/package and scripts/bench: the Debian packages,
# configuring and building a preset. Sourced by bash, not run; messages name the script that
# sourced it ($0).
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
APT_LOG=$ROOT/build/apt.log

# Prints a failed step's log tail and stops.
fail_with_log() {
    echo "$1 failed; the end of ${2#"$ROOT"/}:" >&2
    tail -n 30 "$2" >&2
    exit 1
}

# The packages of the given groups of scripts/debian-packages, in the list's order.
packages_in() {
    local line group="" wanted=" $* "
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%%#*}
        line=${line//[[:space:]]/}
        case $line in
        "") ;;
        \[*\]) group=${line:1:${#line}-2} ;;
        *) [[ $wanted == *" $group "* ]] && echo "$line" ;;
        esac
    done <"$ROOT/scripts/debian-packages"
    return 0
}

# Those packages of the given groups that are not installed.
missing_in() {
    local package
    while IFS= read -r package; do
        [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] || echo "$package"
    done < <(packages_in "$@")
    return 0
}

# What installing the given packages would remove, by apt's dry run (which needs no root). The dry
# run fails when there is something to remove; that is an answer here, not an error.
removals_for() {
    { apt-get -s install --no-remove "$@" 2>&1 || true; } |
        awk '/^The following packages will be REMOVED:/ { listing = 1; next }
             listing && /^ / { for (i = 1; i <= NF; i++) printf "%s ", $i; next }
             { listing = 0 }'
}

# The given test tools less those that cannot be installed beside what is installed: a desktop's
# sound server, say. Each one left out is named once; the tests that need it skip.
installable_tools() {
    local tool removed
    [ $# -eq 0 ] && return 0
    if [ -z "$(removals_for "$@")" ]; then
        printf '%s\n' "$@"
        return 0
    fi
    for tool in "$@"; do
        removed=$(removals_for "$tool")
        if [ -n "$removed" ]; then
            echo "Leaving out $tool: installing it would remove ${removed% }; the tests that need it will skip." >&2
        else
            echo "$tool"
        fi
    done
}

# Installs what is missing of [build] and of the other groups named, such as "test" or "package".
# apt never removes a package here: every install runs with --no-remove.
install_missing_packages() {
    local needed tools=() as_root=() group groups=()
    for group in "$@"; do
        [ "$group" = build ] || groups+=("$group")
    done
    mapfile -t needed < <(missing_in build)
    if [ ${#groups[@]} -gt 0 ]; then
        mapfile -t tools < <(missing_in "${groups[@]}")
    fi
    # Checked before asking for root, so that a tool left out does not ask for it on every run.
    mapfile -t tools < <(installable_tools "${tools[@]}")
    needed+=("${tools[@]}")
    [ ${#needed[@]} -eq 0 ] && return 0

    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages: ${needed[*]}" >&2
            echo "Installing them needs root, and there is no sudo here. As root, run:" >&2
            echo "    apt-get update && apt-get install --no-remove ${needed[*]}" >&2
            echo "and then scripts/${0##*/} again." >&2
            exit 1
        fi
        as_root=(sudo)
    fi

    # Another install (a desktop's automatic updates, say) holds apt's lock: wait for it a while.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    mkdir -p "${APT_LOG%/*}"
    : >"$APT_LOG"
    echo "Updating the Debian package lists (log: ${APT_LOG#"$ROOT"/})"
    "${as_root[@]}" apt-get "${wait_for_lock[@]}" update >>"$APT_LOG" 2>&1 || fail_with_log "apt-get update" "$APT_LOG"
    # The fresh lists may tell of a conflict the old ones did not.
    mapfile -t needed < <(missing_in build)
    [ ${#tools[@]} -gt 0 ] && mapfile -t tools < <(installable_tools "${tools[@]}")
    needed+=("${tools[@]}")
    [ ${#needed[@]} -eq 0 ] && return 0
    echo "Installing ${#needed[@]} Debian packages (log: ${APT_LOG#"$ROOT"/})"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y --no-remove "${needed[@]}" \
        >>"$APT_LOG" 2>&1 || fail_with_log "apt-get install" "$APT_LOG"
}

# Configures and builds one preset of CMakePresets.json in build/<preset>, each step logged there.
build_preset() {
    local preset=$1 dir=$ROOT/build/$1
    mkdir -p "$dir"
    echo "Configuring $preset (log: build/$preset/configure.log)"
    (cd "$ROOT" && cmake --preset "$preset") >"$dir/configure.log" 2>&1 || fail_with_log "Configuring" "$dir/configure.log"
    echo "Building $preset (log: build/$preset/build.log)"
    (cd "$ROOT" && cmake --build --preset "$preset") >"$dir/build.log" 2>&1 || fail_with_log "Building" "$dir/build.log"
}
