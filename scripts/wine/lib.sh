# Shared by the scripts that run Wine: a virtual display of our own and the
# environment for a prefix. Source it; call start_display, and stop_display
# from a trap.

wine_environment() { # PREFIX
  # BRIMWELL_WINE_ARCH=win64: a 64-bit prefix, in which the 32-bit programs
  # run under WoW64 as on 64-bit Windows.
  export WINEPREFIX=$1 WINEARCH=${BRIMWELL_WINE_ARCH:-win32} WINEDEBUG=${WINEDEBUG:--all}
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  # No Mono or Gecko install prompt: it would hang a headless start.
  export WINEDLLOVERRIDES="mscoree,mshtml=${BRIMWELL_DLLOVERRIDES:+;$BRIMWELL_DLLOVERRIDES}"
}

display_pid=
start_display() { # WORKDIR: starts Xvfb on a free display and exports DISPLAY
  local fdfile=$1/display log=$1/xvfb.log
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >"$log" 2>&1 &
  display_pid=$!
  # Quick on an idle machine; while many test prefixes are being copied at
  # once, the disk can hold it up for seconds.
  for _ in $(seq 600); do
    [ -s "$fdfile" ] && break
    kill -0 "$display_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$fdfile" ]; then
    echo "Xvfb did not start; it said:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$fdfile")
}

stop_display() {
  if [ -n "$display_pid" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=
  fi
}

stop_wineserver() { # PREFIX: ends the wineserver of that prefix only, if it exists
  if [ -n "${1:-}" ] && [ -d "$1" ]; then
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  fi
}
