#!/usr/bin/env bash
# scripts/check_layers against a small tree of its own: an include across the layers fails the
# check and is named, one the layer allows passes.
set -uo pipefail
check_layers=$1/check_layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes a file with the given include lines into the tree.
put() {
    local file=$1
    shift
    mkdir -p "$work/$(dirname "$file")"
    printf '%s\n' "// A file of the test tree." "$@" >"$work/$file"
}
# Runs the check on the tree: the given status expected, each further text in its output.
expect() {
    local what=$1 status=$2 out text
    shift 2
    out=$(bash "$check_layers" "$work" 2>&1)
    if [ $? -ne "$status" ]; then
        printf 'FAIL: %s: status other than %s\n%s\n' "$what" "$status" "$out"
        failures=$((failures + 1))
    fi
    for text in "$@"; do
        if [[ $out != *"$text"* ]]; then
            printf 'FAIL: %s: no "%s" in\n%s\n' "$what" "$text" "$out"
            failures=$((failures + 1))
        fi
    done
}

put core/rules.cpp '#include "rules.h"' '#include "core/units.h"' '#include <vector>'
put storage/bytes.cpp '#include "core/store.h"' '#include "platform/files.h"'
put render/paint.cpp '#include "core/units.h"' '#include "assets/pictures.h"' '#include <QPainter>'
put app/main.cpp '#include "board/main_window.h"' '#include "arvuri/version.h"'
expect "allowed includes" 0

put core/rules.cpp '#include "board/main_window.h"'
expect "core reaching up" 1 'core/rules.cpp:2 includes board/main_window.h'
put core/rules.cpp '#include <QString>'
expect "Qt in core" 1 'core/rules.cpp:2 includes Qt'
put core/rules.cpp '#include "rules.h"'

put storage/bytes.cpp '#include "core/game.h"'
expect "a header the folder never uses" 1 'storage/bytes.cpp:2 includes core/game.h'
put storage/bytes.cpp '#include "core/store.h"'
put render/paint.cpp '  #  include "core/layout.h"'
expect "only one header of a folder" 1 'render/paint.cpp:2 includes core/layout.h'
put render/paint.cpp '#include "core/units.h"'
put fuzz/fuzz_x.cpp '#include "dialogs/about_window.h"'
put bench/bare.cpp '#include "board/main_window.h"'
expect "every crossing named" 1 'fuzz/fuzz_x.cpp:2' 'bench/bare.cpp:2' '2 includes cross the layers'

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
