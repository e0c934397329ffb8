#!/usr/bin/env bash
# The package step of scripts/common.sh against a fake system: stand-ins for id, dpkg-query and
# apt-get on a PATH without sudo. It must never let apt remove a package, must leave out a test
# tool that would, and must tell a user without root exactly what to run.
set -uo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A copy of the scripts in a folder of its own, so the logs land there and not in the checkout.
mkdir -p "$work/repo/scripts" "$work/bin"
cp "$scripts/common.sh" "$scripts/debian-packages" "$scripts/bench" "$work/repo/scripts/"
for tool in bash awk cat dirname env mkdir tail; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done

# The fake system: FAKE_UID, the packages FAKE_MISSING lacks, those in FAKE_CONFLICTS that would
# remove the desktop's sound server. Every apt-get call is written to $work/apt-calls.
cat >"$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo "$FAKE_UID"
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[[ " $FAKE_MISSING " == *" ${!#} "* ]] && exit 1
printf 'install ok installed'
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_CALLS"
[ "$1" = -s ] || exit 0
for package in "$@"; do
    if [[ " $FAKE_CONFLICTS " == *" $package "* ]]; then
        printf 'The following packages will be REMOVED:\n  gnome-core pipewire-alsa\n  pipewire-audio\n'
        printf 'The following NEW packages will be installed:\n  %s\n' "$package"
        echo 'E: Packages need to be removed but remove is disabled.' >&2
        exit 100
    fi
done
STUB
chmod +x "$work/bin/"*

# Runs install_missing_packages with the given groups as the scripts do; sets out, status and calls.
run() {
    : >"$work/apt-calls"
    out=$(cd "$work" && env -i PATH="$work/bin" FAKE_UID="$FAKE_UID" FAKE_MISSING="$FAKE_MISSING" \
        FAKE_CONFLICTS="$FAKE_CONFLICTS" FAKE_CALLS="$work/apt-calls" \
        bash -c 'set -euo pipefail; source repo/scripts/common.sh; install_missing_packages $1' scripts/test "$1" 2>&1)
    status=$?
    calls=$(cat "$work/apt-calls")
}

check() {  # description, then a test expression
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        printf '  output:\n%s\n  apt-get calls:\n%s\n  status: %s\n' "$out" "$calls" "$status"
        failures=$((failures + 1))
    fi
}
has() { [[ $1 == *"$2"* ]]; }

# A user without root and without sudo: told what is missing and the line to run, and stopped.
FAKE_UID=1000 FAKE_MISSING="cmake xvfb pulseaudio" FAKE_CONFLICTS="pulseaudio"
run test
echo "--- no root, no sudo:"
echo "$out"
check "stops with a non-zero status" [ "$status" -ne 0 ]
check "names what is missing" has "$out" "Missing Debian packages: cmake xvfb"
check "gives the exact line for root" has "$out" "apt-get update && apt-get install --no-remove cmake xvfb"$'\n'
check "says why a tool is left out" \
    has "$out" "Leaving out pulseaudio: installing it would remove gnome-core pipewire-alsa pipewire-audio"
check "installs nothing" bash -c "! grep -q -e 'apt-get install' -e 'apt-get update' '$work/apt-calls'"
check "no sudo error" bash -c "! grep -q 'command not found' <<<'$out'"

# scripts/bench, a Python script, runs the same step: the user is told to run it again by its
# own name, and it stops there with the step's status, not with a Python traceback.
if [ -x /usr/bin/python3 ]; then
    : >"$work/apt-calls"
    out=$(cd "$work" && env -i PATH="$work/bin" FAKE_UID="$FAKE_UID" FAKE_MISSING="$FAKE_MISSING" \
        FAKE_CONFLICTS="$FAKE_CONFLICTS" FAKE_CALLS="$work/apt-calls" repo/scripts/bench 2>&1)
    status=$?
    calls=$(cat "$work/apt-calls")
    check "the bench stops with the step's status" [ "$status" -eq 1 ]
    check "and names itself" has "$out" $'\nand then scripts/bench again.'
    check "without a traceback" bash -c "! grep -q Traceback <<<'$out'"
else
    echo "--- scripts/bench not tried: no /usr/bin/python3"
fi

# Root: the conflicting tool stays out, the rest goes in without removing anything.
FAKE_UID=0
run test
check "root succeeds" [ "$status" -eq 0 ]
check "one line per step" has "$out" "Installing 2 Debian packages (log: build/apt.log)"
check "updates before installing" has "$calls" $' update\napt-get -s'
check "installs with --no-remove, without the conflicting tool" \
    has "$calls"$'\n' " install -y --no-remove cmake xvfb"$'\n'
check "waits for another install to let go of apt's lock" \
    has "$calls" "apt-get -o DPkg::Lock::Timeout=600 install"
check "apt's output goes to the log" bash -c "! grep -q 'REMOVED' <<<'$out'"

# Only a left-out tool is missing: nothing to ask root for, every run.
FAKE_UID=1000 FAKE_MISSING="pulseaudio"
run test
check "a left-out tool alone needs no root" [ "$status" -eq 0 ]
check "and is named" has "$out" "Leaving out pulseaudio"
check "and nothing is installed" bash -c "! grep -q -e 'apt-get install' -e 'apt-get update' '$work/apt-calls'"

# Playing needs no test tools.
FAKE_MISSING="xvfb imagemagick"
run build
check "play ignores missing test tools" [ "$status" -eq 0 ]
check "and says nothing" [ -z "$out$calls" ]

# The packaging tools come with scripts/package and the package test, not with the other tests.
FAKE_UID=0 FAKE_MISSING="lintian debhelper"
run test
check "the tests alone leave the packaging tools out" [ -z "$calls" ]
run "test package"
check "the package test installs them" has "$calls"$'\n' " install -y --no-remove debhelper lintian"$'\n'

[ "$failures" -eq 0 ] && echo "all checks passed"
exit $((failures > 0))
