#!/bin/sh
# Lists the libraries a module needs, in the loader's order, one soname a line, into MODULE.deps:
# PluginModule loads them one at a time before the module itself (see PluginModule.cpp).
#   scripts/module-deps.sh MODULE
set -eu
ldd "$1" | awk '/=>/ { print $1 }' > "$1.deps.tmp"
mv "$1.deps.tmp" "$1.deps"
