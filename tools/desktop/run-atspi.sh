#!/bin/sh
# Runs the AT-SPI check (atspi-check.py) on a session D-Bus of its own, on which the
# accessibility bus is started on demand. Meant to run under run-under-x.sh. Exits
# with 77 (skipped) when the accessibility bus, the D-Bus session runner or the
# AT-SPI bindings are missing: ./dev installs them from tools/debian-packages.txt.
set -eu
here=$(dirname "$0")
if ! command -v dbus-run-session > /dev/null; then
    echo "AT-SPI check skipped: dbus-run-session is not installed"
    exit 77
fi
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "AT-SPI check skipped: the accessibility bus (at-spi2-core) is not installed"
    exit 77
fi
# The accessibility bus puts its socket in the runtime folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# The system's Python, where Debian installs the AT-SPI bindings.
dbus-run-session -- /usr/bin/python3 "$here/atspi-check.py" "$@"
