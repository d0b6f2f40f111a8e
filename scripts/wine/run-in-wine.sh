#!/usr/bin/env bash
# run-in-wine.sh PROGRAM [ARGS...]: runs a Windows program under Wine, in a
# throwaway copy of the test prefix (BRIMWELL_WINE_TEMPLATE, else a new one)
# and on a virtual display of its own. Ends that prefix's wineserver and the
# display afterwards, also when the program fails or hangs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

work=$(mktemp -d /tmp/brimwell-wine.XXXXXX)
# Cleanup touches only the prefix made here: a signal that comes before it
# exists must not end the wineserver of a WINEPREFIX this script was given.
cleanup() {
  stop_wineserver "$work/prefix"
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP

if [ -n "${BRIMWELL_WINE_TEMPLATE:-}" ]; then
  cp -a "$BRIMWELL_WINE_TEMPLATE" "$work/prefix"
else
  "$here/make-prefix.sh" "$work/prefix"
fi
wine_environment "$work/prefix"
start_display "$work" || exit 1

# Ends well before CTest's own timeout would kill this script and leave the
# display and the wineserver behind.
timeout -k 5 "${BRIMWELL_WINE_TIMEOUT:-240}" wine "$@"
