#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks the tree: the three programs and
# nothing else runnable, their icons at every size, menu entries, AppStream metadata, file
# types, the udev rule, the manual pages and the user guide, each with the tool that reads it.
# A check whose tool is missing is skipped with a line saying so.
# Usage: check-install-tree.sh BUILD_FOLDER USB_VENDOR_ID
set -euo pipefail
build=$1
vendor=${2,,}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
usr=$root/usr
DESTDIR=$root cmake --install "$build" --prefix /usr > "$scratch/install.log"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }
have() { command -v "$1" > /dev/null; }
# Runs a checking tool; its output is shown when it objects.
check() {
    local what=$1; shift
    local output
    if ! output=$("$@" 2>&1); then
        fail "$what: $*"
        echo "$output" >&2
    fi
}
png_size() { # width and height from the PNG header
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

programs=(orbanex logscope mapforge)
icons=$usr/share/icons/hicolor
for program in "${programs[@]}"; do
    [[ -x $usr/bin/$program ]] || fail "program $usr/bin/$program"
    [[ -s $icons/scalable/apps/$program.svg ]] || fail "scalable icon of $program"
    for size in 16 22 24 32 48 64 128 256; do
        png=$icons/${size}x$size/apps/$program.png
        if [[ ! -s $png ]]; then
            fail "$png is missing"
        elif [[ $(png_size "$png") != "${size}x$size" ]]; then
            fail "$png is $(png_size "$png"), not ${size}x$size"
        fi
    done
    desktop=$usr/share/applications/invalid.orbanex.$program.desktop
    metainfo=$usr/share/metainfo/invalid.orbanex.$program.metainfo.xml
    [[ -f $desktop ]] || fail "menu entry $desktop"
    [[ -f $metainfo ]] || fail "metadata $metainfo"
    grep -qx "Icon=$program" "$desktop" || fail "$desktop does not name the icon $program"
    grep -q "^Exec=$program\b" "$desktop" || fail "$desktop does not start $program"
    if have desktop-file-validate; then
        check "menu entry" desktop-file-validate "$desktop"
    fi
    if have appstreamcli; then
        check "AppStream metadata" appstreamcli validate --no-net --pedantic "$metainfo"
    fi
    page=$usr/share/man/man1/$program.1.gz
    if [[ ! -s $page ]]; then
        fail "manual page $page"
    elif have man; then
        # man prints groff's warnings on standard error; the page itself is thrown away.
        warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null || echo "man failed")
        [[ -z $warnings ]] || fail "manual page $page: $warnings"
        zcat "$page" | grep -qF -- '\-\-version' || fail "manual page $page lacks the options"
    fi
done
have desktop-file-validate || skip "desktop-file-validate is not installed (package desktop-file-utils)"
have appstreamcli || skip "appstreamcli is not installed (package appstream)"
have man || skip "man is not installed (package man-db): manual pages not formatted"
zcat "$usr/share/man/man1/orbanex.1.gz" | grep -A2 '^\.SH ENVIRONMENT' | grep -q ORBANEX_DEVICE \
    || fail "the console's manual page does not describe ORBANEX_DEVICE"

# The user guide: its pages, every picture and link they use, and the manual pages naming it.
guide=$usr/share/doc/orbanex
if [[ ! -s $guide/index.html ]]; then
    fail "the user guide $guide/index.html is missing"
else
    check "user guide links" cmake -DFOLDER="$guide" -P "$(dirname "${BASH_SOURCE[0]}")/../../doc/check-links.cmake"
fi
for program in "${programs[@]}"; do
    zcat "$usr/share/man/man1/$program.1.gz" | grep -q 'share/doc/orbanex/index\.html' \
        || fail "the manual page of $program does not name the user guide"
done

# Only the programs are installed: no test, tool or library of the build.
extra=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*' ! -path './usr/lib/udev/rules.d/*')
[[ -z $extra ]] || fail "unexpected files installed: $extra"
[[ $(ls "$usr/bin" | sort | tr '\n' ' ') == "logscope mapforge orbanex " ]] || fail "usr/bin holds $(ls "$usr/bin")"

# File types: the database built from the package's definitions knows the extensions,
# and logscope's menu entry opens the log type.
if have update-mime-database; then
    mkdir -p "$scratch/mime/packages"
    cp "$usr/share/mime/packages/"*.xml "$scratch/mime/packages/"
    check "file types" update-mime-database "$scratch/mime"
    for glob in 'application/x-orbanex-engine-log:\*.fu1' 'application/x-orbanex-engine-log:\*.fue' \
        'application/x-orbanex-map:\*.map'; do
        grep -q ":$glob\$" "$scratch/mime/globs2" 2> /dev/null || fail "file type ${glob//\\/} is not defined"
    done
else
    skip "update-mime-database is not installed (package shared-mime-info)"
fi
grep -qx 'MimeType=application/x-orbanex-engine-log;' "$usr/share/applications/invalid.orbanex.logscope.desktop" \
    || fail "logscope's menu entry does not open engine logs"
grep -q 'Exec=logscope %f' "$usr/share/applications/invalid.orbanex.logscope.desktop" \
    || fail "logscope's menu entry does not pass the file"

# The udev rule: the unit's identity, access for the seat's user, the stable name.
rules=("$usr"/lib/udev/rules.d/*orbanex*.rules)
if [[ ! -f ${rules[0]} ]]; then
    fail "no udev rule under usr/lib/udev/rules.d"
else
    rule=${rules[0]}
    # uaccess is applied by 73-seat-late.rules, so the rule must sort before it.
    [[ $(basename "$rule") < 73 ]] || fail "$(basename "$rule") sorts after 73-seat-late.rules"
    rule_line=$(grep -v '^#' "$rule" | grep .)
    for part in 'SUBSYSTEM=="tty"' "ATTRS{idVendor}==\"$vendor\"" 'ATTRS{idProduct}=="0001"' 'TAG+="uaccess"' \
        'SYMLINK+="orbanex"'; do
        [[ $rule_line == *"$part"* ]] || fail "udev rule lacks $part: $rule_line"
    done
    if have udevadm && udevadm --help 2>&1 | grep -q '^ *verify'; then
        check "udev rule" udevadm verify "$rule"
    elif have udevadm; then
        skip "this udevadm ($(udevadm --version)) cannot verify a rule file (udevadm verify needs udev 253 or later)"
    else
        skip "udevadm is not installed (package udev): the udev rule was not parsed"
    fi
fi

if ((failures)); then
    echo "$failures check(s) of the install tree failed" >&2
    exit 1
fi
echo "install tree: all checks passed"
