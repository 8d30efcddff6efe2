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
. "$(dirname "$0")/virtual-x.sh"
start_virtual_x
export DISPLAY="$virtual_display"

openbox --sm-disable > "$scratch/openbox.log" 2>&1 &
keep_process $!
# A window manager announces itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
"$@"
