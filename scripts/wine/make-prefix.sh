#!/usr/bin/env bash
# make-prefix.sh DIR: boots a Wine prefix in DIR for the tests (32-bit, or
# 64-bit with BRIMWELL_WINE_ARCH=win64), unless one made from the same
# settings is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

prefix=$1
stamp=$prefix/.brimwell-stamp
settings=$( (cat "$here/prefix.reg" "$here/make-prefix.sh"; echo "${BRIMWELL_WINE_ARCH:-win32}") | md5sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$settings" ]; then
  exit 0
fi

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
work=$(mktemp -d /tmp/brimwell-boot.XXXXXX)
wine_environment "$prefix"
trap 'stop_wineserver "$prefix"; stop_display; rm -rf "$work"' EXIT
start_display "$work"
wineboot -i >/dev/null 2>&1
wine reg import "$here/prefix.reg" >/dev/null 2>&1
# Wine looks for its own fonts under a path that it fails to resolve here
# (".../share/wine\../fonts"), so the caption buttons would lose their
# Marlett glyphs and show letters; from the prefix's Fonts folder it loads them.
cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
wineserver -w
echo "$settings" >"$stamp"
