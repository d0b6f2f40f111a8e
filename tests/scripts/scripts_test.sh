#!/usr/bin/env bash
# The helper scripts on their failure paths, with stand-ins for the tools
# they would call: no Wine, display or package manager runs here.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/brimwell-scripts-test.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Waits up to 10 s for a file to appear.
wait_for_file() {
  for _ in $(seq 200); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# setup.sh on a machine without Debian's package tools says what it needs
# and stops, rather than ending with 127 and nothing said.
mkdir "$work/no-tools"
out=$(PATH=$work/no-tools /bin/bash "$root/scripts/setup.sh" 2>&1)
rc=$?
[ "$rc" -ne 0 ] && [ "$rc" -ne 127 ] || fail "setup.sh without dpkg ended with $rc"
grep -q "dpkg not found" <<<"$out" || fail "setup.sh without dpkg said: $out"
grep -q "wine32:i386" <<<"$out" || fail "setup.sh without dpkg did not list the packages: $out"

# run-in-wine.sh stopped while it copies its prefix (before that prefix
# exists) must leave the wineserver of the WINEPREFIX it was given alone.
stubs=$work/stubs
mkdir "$stubs" "$work/template" "$work/callers-prefix"
cat >"$stubs/cp" <<STUB
#!/bin/bash
echo \$\$ >"$work/copying"
exec sleep 60
STUB
cat >"$stubs/wineserver" <<STUB
#!/bin/bash
echo "\$WINEPREFIX \$*" >>"$work/wineserver.log"
STUB
chmod +x "$stubs/cp" "$stubs/wineserver"
WINEPREFIX=$work/callers-prefix BRIMWELL_WINE_TEMPLATE=$work/template PATH=$stubs:$PATH \
  "$root/scripts/wine/run-in-wine.sh" program.exe &
script=$!
pids+=("$script")
if wait_for_file "$work/copying"; then
  kill -TERM "$script"
  kill -TERM "$(cat "$work/copying")" # the copy it waits for, as a Ctrl+C would end it too
  wait "$script" 2>/dev/null
  rc=$?
  [ "$rc" -eq 143 ] || fail "run-in-wine.sh ended with $rc on TERM"
  if grep -q "callers-prefix" "$work/wineserver.log" 2>/dev/null; then
    fail "run-in-wine.sh ran: $(cat "$work/wineserver.log")"
  fi
else
  fail "run-in-wine.sh never began copying its prefix"
fi

[ "$failures" -eq 0 ] && echo "scripts: all passed"
exit $((failures > 0))
