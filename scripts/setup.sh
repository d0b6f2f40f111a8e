#!/usr/bin/env bash
# Installs what building and testing needs on a Debian machine: the mingw-w64
# cross compiler for i686 (and for x86_64, for a 64-bit test server), clang
# and llvm-windres as a second compiler, 32-bit and 64-bit Wine, a virtual X
# display, fonts for the Chinese interface and the tools the tests use. Quick
# and silent when all of it is there already.
set -euo pipefail

packages=(
  cmake g++ libgtest-dev googletest
  g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  clang llvm
  wine wine32:i386 wine64 fonts-wine xvfb xdotool
  fonts-wqy-microhei locales imagemagick python3 python3-pefile python3-pil
)

# It installs with Debian's tools; elsewhere it says what it needs and stops.
for tool in dpkg dpkg-query apt-get; do
  if ! command -v "$tool" >/dev/null; then
    echo "setup: $tool not found: this script installs with Debian's package tools." >&2
    echo "setup: on another system, install these (Debian's names) and a zh_CN.UTF-8 locale yourself:" >&2
    echo "setup:   ${packages[*]}" >&2
    exit 1
  fi
done

installed=$(dpkg-query -W -f='${binary:Package} ${Status}\n' 2>/dev/null | awk '/install ok installed/ {print $1}')
missing=()
for p in "${packages[@]}"; do
  grep -qx -e "$p" -e "$p:amd64" -e "$p:all" <<<"$installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine draws Chinese text only in a Chinese locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  $sudo sed -i 's/^# *zh_CN.UTF-8/zh_CN.UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
