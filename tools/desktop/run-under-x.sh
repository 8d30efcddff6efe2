#!/bin/sh
# Runs a program under a virtual X server (1280 x 800) with the openbox window
# manager, settings in a scratch folder. Exits with 77 (skipped) when Xvfb, openbox
# or the X utilities are missing: ./dev installs them from tools/debian-packages.txt.
set -eu
for tool in Xvfb openbox xwininfo xprop; do
    if ! command -v "$tool" > /dev/null; then
        echo "desktop smoke test skipped: $tool is not installed (./dev installs tools/debian-packages.txt)"
        exit 77
    fi
done
scratch=$(mktemp -d)
server=
manager=
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2> /dev/null
    [ -n "$server" ] && kill "$server" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# The server writes its display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
server=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"

openbox --sm-disable > "$scratch/openbox.log" 2>&1 &
manager=$!
# A window manager announces itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
"$@"
