# Sourced by the desktop runners. Makes a scratch folder for settings and logs, and
# removes it at exit along with every helper process the runner recorded with
# keep_process. start_virtual_x starts a virtual X server (1280 x 800) and sets
# virtual_display to its display name.
scratch=$(mktemp -d)
chmod 700 "$scratch"
helpers=
keep_process() { helpers="$1 $helpers"; }
cleanup() {
    for helper in $helpers; do kill "$helper" 2> /dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

start_virtual_x() {
    # The server writes its display number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$scratch/display" 2> "$scratch/xvfb.log" &
    keep_process $!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    [ -s "$scratch/display" ] || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    virtual_display=":$(cat "$scratch/display")"
}
