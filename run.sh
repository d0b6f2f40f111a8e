#!/usr/bin/env bash
# Installs what is missing, builds, and starts Brimwell under Wine in a prefix
# of its own under build/ (never ~/.wine). With no display, it runs the
# program on a virtual one, saves a screenshot to build/screenshot.png and
# ends the program.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/build-win32.sh Brimwell

. scripts/wine/lib.sh
prefix=$root/build/run-prefix
scripts/wine/make-prefix.sh "$prefix"
wine_environment "$prefix"
exe=$root/build/win32/Brimwell.exe

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe"
fi

work=$(mktemp -d /tmp/brimwell-run.XXXXXX)
trap 'stop_wineserver "$prefix"; stop_display; rm -rf "$work"' EXIT
start_display "$work"
wine "$exe" &
# The window is there once its caption can be found on the display.
shown=
for _ in $(seq 100); do
  xdotool search --name 'Brimwell - Quorrin' >/dev/null 2>&1 && { shown=1; break; }
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "run.sh: Brimwell's window did not appear within 10 s; no screenshot taken" >&2
  exit 1
fi
sleep 1
import -window root "$root/build/screenshot.png"
echo "Brimwell ran on a virtual display; its screenshot is build/screenshot.png"
