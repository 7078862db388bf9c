#!/bin/sh
# Builds the Debian package with CPack, runs lintian on it (no errors, and no warnings but the two
# explained in the README), then unpacks it and runs the packaged game and tools from the unpacked tree.
# usage: package_check.sh BUILD_DIR VERSION
set -u
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d /tmp/bv-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/brimvale_"$version"-*_*.deb) || fail "no package"
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; rc=$?
grep -v '^running with root privileges' "$work/lintian.log"
[ $rc -eq 0 ] || fail "lintian found errors"
# CPack calls ldconfig for any shared object under /usr/lib; the first upload closes no Debian bug.
unexplained=$(grep '^W:' "$work/lintian.log" | grep -v -e 'maintscript-calls-ldconfig' -e 'initial-upload-closes-no-bugs')
[ -z "$unexplained" ] || fail "lintian warnings not explained: $unexplained"
echo "lintian: no errors, no unexplained warnings"

dpkg-deb -x "$deb" "$work/root"
for p in brimvale brimvale-maps brimvale-save; do
    out=$(env -u BRIMVALE_CONTENT "$work/root/usr/games/$p" --version) || fail "$p --version"
    [ "$out" = "$p $version" ] || fail "$p --version said '$out'"
done
LD_DEBUG=files env -u BRIMVALE_CONTENT "$work/root/usr/games/brimvale" --headless --run-seconds 1 \
    --data-dir "$work/data" --screenshot "$work/x.png" 2>"$work/ld.log" || fail "packaged game exited $?"
grep -q "file=$work/root/usr/lib/brimvale/libbrimvale-svg.so" "$work/ld.log" || fail "svg module not from the package"
echo "packaged programs run from the unpacked tree: --version, a headless screenshot"
