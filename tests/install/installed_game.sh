#!/bin/sh
# Installs the build into a temporary prefix with DESTDIR, moves the prefix elsewhere and runs the
# installed game and tools from there with BRIMVALE_CONTENT unset and, where a mount namespace can be
# had, with the source and build trees hidden under an empty folder: the installed programs must need
# nothing of either.
# usage: installed_game.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version=$3
work=$(mktemp -d /tmp/bv-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; }
mv "$work/stage/usr" "$work/moved"
rmdir "$work/stage"
prefix="$work/moved"
echo "installed into DESTDIR, moved to $prefix"

id=io.github.brimvale.Brimvale
for f in bin/brimvale bin/brimvale-maps bin/brimvale-save share/brimvale/content/settings.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man6/brimvale.6.gz share/man/man1/brimvale-maps.1.gz share/man/man1/brimvale-save.1.gz; do
    [ -s "$prefix/$f" ] || fail "$f not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
    png="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ "$(file -b "$png" | cut -d, -f2)" = " $size x $size" ] || fail "icon ${size}x$size: $(file -b "$png")"
done
for page in man6/brimvale.6 man1/brimvale-maps.1 man1/brimvale-save.1; do
    gzip -t "$prefix/share/man/$page.gz" || fail "$page.gz is not gzip"
done
modules=$(ls "$prefix"/lib*/brimvale/libbrimvale-*.so "$prefix"/lib/*/brimvale/libbrimvale-*.so 2>/dev/null)
[ "$(echo "$modules" | wc -w)" -eq 5 ] || fail "expected 5 modules, found: $modules"
# No installed program may carry the source tree's content folder as a default.
for p in "$prefix"/bin/* $modules; do
    ! grep -q "$source/content" "$p" || fail "$p names $source/content"
done
echo "files in place: programs, 5 modules, content, desktop entry, metainfo, icons, man pages"

# The runs, written out once; they go under the namespace below when one can be had.
cat > "$work/runs.sh" <<RUNS
set -u
cd "$work"
unset BRIMVALE_CONTENT
fail() { echo "FAIL: \$*"; exit 1; }
[ -e "$source/CMakeLists.txt" ] || [ -e "$build/CMakeCache.txt" ] && echo "source and build trees reachable" ||
    echo "source and build trees hidden"
for p in brimvale brimvale-maps brimvale-save; do
    out=\$("$prefix/bin/\$p" --version) || fail "\$p --version exited \$?"
    [ "\$out" = "\$p $version" ] || fail "\$p --version said '\$out'"
    echo "\$out"
done
# Every module the game loads comes from the moved prefix (the loader's own account of its files).
LD_DEBUG=files "$prefix/bin/brimvale" --headless --run-seconds 2 --data-dir "$work/data" \\
    --screenshot "$work/x.png" 2>"$work/ld.log" || fail "headless run exited \$?"
[ "\$(file -b "$work/x.png" | cut -d, -f1-2)" = "PNG image data, 1080 x 1920" ] || fail "no screenshot"
loaded=\$(sed -n 's/.*file=\([^ ]*libbrimvale-[a-z]*\.so\) .*/\1/p' "$work/ld.log" | sort -u)
[ -n "\$loaded" ] || fail "no module loaded"
for m in \$loaded; do case "\$m" in "$prefix"/*) ;; *) fail "module loaded from \$m" ;; esac; done
echo "headless run: screenshot 1080 x 1920, modules from the prefix: \$(echo \$loaded | xargs -n1 basename | tr '\n' ' ')"
"$prefix/bin/brimvale" --headless --autoplay 2 --data-dir "$work/data" >"$work/autoplay.log" 2>&1 ||
    { cat "$work/autoplay.log"; fail "autoplay 2 exited \$?"; }
echo "autoplay 2: exit 0"
"$prefix/bin/brimvale-save" dump "$work/data" >"$work/dump.log" 2>&1 || { cat "$work/dump.log"; fail "dump exited \$?"; }
grep -q '"coin"' "$work/dump.log" || fail "dump shows no coins"
echo "brimvale-save dump of the played folder with the installed content: exit 0"
RUNS

if unshare --mount true 2>/dev/null; then
    ns="unshare --mount"
elif unshare --mount --map-root-user true 2>/dev/null; then
    ns="unshare --mount --map-root-user"
else
    ns=""
fi
if [ -n "$ns" ]; then
    # Everything of the checkout and of the build tree (wherever it is) under empty folders.
    $ns sh -c "mount -t tmpfs none '$source' && { [ ! -d '$build' ] || mount -t tmpfs none '$build'; } &&
        [ ! -e '$build/CMakeCache.txt' ] && sh '$work/runs.sh'" || exit 1
else
    echo "no mount namespace here: the trees stay reachable; modules are still checked by path"
    sh "$work/runs.sh" || exit 1
fi
