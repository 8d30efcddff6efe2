#!/bin/sh
# Runs a program as a client of the weston compositor (1280 x 800, pixman renderer)
# through Qt's Wayland platform, settings in a scratch folder. Weston runs nested in a
# virtual X server rather than headless: only so does it have a seat, with the pointer
# and keyboard that popups and drags need (a headless weston has none, and Qt's Wayland
# platform cannot open a drop-down list without one).
# Exits with 77 (skipped) when weston, Xvfb or Qt's Wayland platform is missing: ./dev
# installs them from tools/debian-packages.txt. Fails when the program's output names
# a Wayland protocol error, even if the program itself ended well.
set -u
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2> /dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
for tool in weston Xvfb; do
    if ! command -v "$tool" > /dev/null; then
        echo "desktop smoke test under Wayland skipped: $tool is not installed (./dev installs tools/debian-packages.txt)"
        exit 77
    fi
done
if ! ls "$plugins"/platforms/libqwayland* > /dev/null 2>&1; then
    echo "desktop smoke test under Wayland skipped: Qt's Wayland platform (qt6-wayland) is not installed"
    exit 77
fi
. "$(dirname "$0")/virtual-x.sh"
start_virtual_x

cat > "$scratch/weston.ini" << 'INI'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
startup-animation=none
INI
export XDG_RUNTIME_DIR="$scratch"
DISPLAY="$virtual_display" weston --backend=x11-backend.so --use-pixman --width=1280 --height=800 \
    --socket=wayland-smoke -c "$scratch/weston.ini" > "$scratch/weston.log" 2>&1 &
keep_process $!
for _ in $(seq 100); do [ -S "$scratch/wayland-smoke" ] && break; sleep 0.1; done
[ -S "$scratch/wayland-smoke" ] || { cat "$scratch/weston.log" >&2; echo "weston did not start" >&2; exit 1; }

unset DISPLAY
export WAYLAND_DISPLAY=wayland-smoke QT_QPA_PLATFORM=wayland XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
"$@" > "$scratch/output.log" 2>&1
status=$?
cat "$scratch/output.log"
if grep -qi "protocol error\|xdg_wm_base@\|Wayland connection .* fatal" "$scratch/output.log"; then
    echo "FAIL: the program broke the Wayland protocol (see above)" >&2
    exit 1
fi
exit $status
