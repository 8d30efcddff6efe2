#!/bin/sh
# Takes a PNG of the console window at 1280 x 800 under a virtual X server,
# connected to the simulated unit. Usage: tools/screenshot.sh [out.png] [build dir]
# Needs xvfb-run and ImageMagick's import; the settings go to a scratch folder.
set -eu
out=$(realpath -m "${1:-orbanex.png}")
build=$(realpath "${2:-build}")
for program in "$build/console/window/orbanex" "$build/tools/simunit/simunit"; do
    [ -x "$program" ] || { echo "screenshot: $program is missing; build first" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat > "$scratch/run.sh" <<'INNER'
set -eu
scratch=$1 build=$2 out=$3
export XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
"$build/tools/simunit/simunit" --demo > "$scratch/pty" 2> "$scratch/simunit.log" &
unit=$!
for _ in $(seq 50); do [ -s "$scratch/pty" ] && break; sleep 0.1; done
ORBANEX_DEVICE=$(head -n 1 "$scratch/pty") "$build/console/window/orbanex" 2> "$scratch/orbanex.log" &
console=$!
sleep "${SCREENSHOT_DELAY:-4}"
import -window root "$out"
kill "$console" "$unit" 2> /dev/null || true
wait 2> /dev/null || true
INNER
xvfb-run -a -s "-screen 0 1280x800x24" sh "$scratch/run.sh" "$scratch" "$build" "$out"
echo "screenshot: $out"
