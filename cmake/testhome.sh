#!/bin/sh
# Runs one test program in folders of its own: a fresh HOME, XDG
# configuration, data, cache and runtime folders and TMPDIR, removed after
# it, so no test reads what another wrote and `ctest -j` may run them in any
# order. A test that needs other folders makes them inside these.
root=$(mktemp -d "${TMPDIR:-/tmp}/kalder-home-XXXXXX") || exit 1
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/run" "$root/tmp" || exit 1
# A test may drop root for an ordinary user, who must still reach its folders.
chmod 755 "$root" && chmod 1777 "$root/tmp" && chmod 700 "$root/run" || exit 1
HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/run" TMPDIR="$root/tmp" "$@"
status=$?
rm -rf "$root"
exit $status
