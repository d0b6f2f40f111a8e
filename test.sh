#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the window-free logic
# natively, then the Windows program and its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
# No reruns: a test that fails once has failed.
ctest --preset win32 -j "$jobs"
