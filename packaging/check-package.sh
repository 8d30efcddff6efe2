#!/usr/bin/env bash
# Installs the built package on this machine with dpkg, starts each program the way its
# menu entry does under a virtual X server and waits for its window, then purges the
# package and checks that none of its files stayed. The console is served by the simulated
# unit of the build; logscope is given a log, as a double-click on it would.
# Needs root (or sudo), xvfb-run, xdotool and hardening-check (devscripts).
# Usage: packaging/check-package.sh PACKAGE.deb BUILD_FOLDER
set -euo pipefail
deb=$(realpath "$1")
build=$(realpath "$2")
as_root() { if [[ $(id -u) == 0 ]]; then "$@"; else sudo "$@"; fi; }

simunit=$build/tools/simunit/simunit
if [[ ! -x $simunit ]]; then
    echo "check-package: $simunit is missing; build it first (target simunit_program)" >&2
    exit 1
fi
if dpkg-query -W -f='${Status}' orbanex 2> /dev/null | grep -q 'install ok installed'; then
    echo "check-package: orbanex is installed on this machine already; remove it first (dpkg -r orbanex)" >&2
    exit 1
fi
scratch=$(mktemp -d)
installed=0
cleanup() {
    ((installed)) && as_root dpkg --purge orbanex > /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

as_root dpkg -i "$deb"
installed=1
dpkg-query -L orbanex > "$scratch/files"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# PIE, stack protector, fortified calls, full RELRO with immediate binding and
# control-flow protection, as the archive builds its programs. The linker marks a program
# as control-flow protected only when the C library's start files are marked too; where
# they are not (Debian 12), no program shows it and that one check is left out.
hardening_options=()
readelf -n "$(gcc -print-file-name=Scrt1.o)" 2> /dev/null | grep -q 'x86 feature: IBT' \
    || hardening_options=(--nocfprotection)
for program in orbanex logscope mapforge; do
    [[ $(command -v $program) == /usr/bin/$program ]] || fail "$program is not on the PATH from /usr/bin"
    hardening-check "${hardening_options[@]}" /usr/bin/$program || fail "/usr/bin/$program lacks hardening"
done
[[ -s /usr/share/doc/orbanex/index.html ]] || fail "the user guide is not installed"
# dpkg's triggers rebuilt the shared file-type database with the package's types.
grep -q '^[0-9]*:application/x-orbanex-engine-log:\*\.fu1$' /usr/share/mime/globs2 \
    || fail "the file-type database does not know *.fu1 after installing"

# A log of three one-second records: the 2-byte header, then 64 bytes a record.
head -c $((2 + 3 * 64)) /dev/zero > "$scratch/demo.fu1"

cat > "$scratch/windows.sh" << 'INNER'
set -u
scratch=$1 build=$2
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config
mkdir -p "$XDG_CONFIG_HOME"
"$build/tools/simunit/simunit" --demo > "$scratch/pty" 2> "$scratch/simunit.log" &
unit=$!
for _ in $(seq 100); do [ -s "$scratch/pty" ] && break; sleep 0.1; done
export ORBANEX_DEVICE=$(head -n 1 "$scratch/pty")
status=0
# Program, file to open, and the window name that shows it started (and opened the file).
for case in "orbanex||^ORBANEX$" "logscope|$scratch/demo.fu1|^Logscope - demo.fu1$" "mapforge||^Mapforge$"; do
    IFS='|' read -r program file window <<< "$case"
    exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/invalid.orbanex.$program.desktop")
    command=${exec_line//%f/$file}
    $command 2> "$scratch/$program.log" &
    pid=$!
    if timeout 60 xdotool search --sync --onlyvisible --name "$window" > /dev/null; then
        echo "check-package: $program ($command) shows its window"
    else
        echo "FAIL: no window named $window from: $command" >&2
        cat "$scratch/$program.log" >&2
        status=1
    fi
    # A message box would carry the console's name too: the unit's menu going up proves the connection.
    if [ "$program" = orbanex ]; then
        for _ in $(seq 300); do grep -q 'Menu uploaded' "$scratch/simunit.log" && break; sleep 0.1; done
        if ! grep -q 'Menu uploaded' "$scratch/simunit.log"; then
            echo "FAIL: the console did not talk to the unit" >&2
            cat "$scratch/simunit.log" >&2
            status=1
        fi
    fi
    kill "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
done
kill "$unit" 2> /dev/null
wait "$unit" 2> /dev/null
exit $status
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$scratch/windows.sh" "$scratch" "$build" || fail "a program showed no window"

as_root dpkg --purge orbanex
installed=0
while read -r path; do
    [[ -e $path && ! -d $path ]] && fail "$path stayed after purging"
done < "$scratch/files"
grep -q 'application/x-orbanex' /usr/share/mime/globs2 && fail "the file types stayed in the database after purging"

if ((failures)); then
    echo "check-package: $failures check(s) failed" >&2
    exit 1
fi
echo "check-package: installed, started and purged cleanly"
