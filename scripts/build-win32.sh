#!/usr/bin/env bash
# build-win32.sh TARGET...: installs what is missing, configures the win32
# tree (build/win32) and builds the given targets in it. The set-up that
# run.sh and bench.sh share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target "$@" -j "$(nproc)"
