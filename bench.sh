#!/usr/bin/env bash
# Installs what is missing, builds, and measures what a user of Brimwell waits
# for against floors built alongside: start-up, a press, memory, growth over
# 1,000 presses and drops, and the executable's size and imports. Writes
# bench/RESULTS.md (keeping its notes, below the line that says so) and the
# table in README.md. It measures and prints; it passes or fails nothing.
# Takes four to five minutes.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/build-win32.sh Brimwell bench

build=$root/build/win32
# The tests' prefix, booted once and copied for the run.
scripts/wine/make-prefix.sh "$build/wine-template"

out=$(mktemp -d /tmp/brimwell-bench.XXXXXX)
# Other work on the machine moves the absolute times; the ratios are paired.
load_before=$(uptime | sed 's/.*load average: //')
trap 'rm -rf "$out"' EXIT
# The recorder stands in for regsvr32.exe: the copy in the system folder runs
# instead of Wine's built-in one.
BRIMWELL_WINE_TEMPLATE=$build/wine-template BRIMWELL_DLLOVERRIDES=regsvr32.exe=n,b BRIMWELL_WINE_TIMEOUT=600 \
  scripts/wine/run-in-wine.sh "$build/bench/bench.exe" "$build/Brimwell.exe" "$build/bench/fair_floor.exe" \
  "$build/bench/bare_window.exe" \
  >"$out/figures.md"

dirty=$(git diff --quiet HEAD -- src bench CMakeLists.txt ':(exclude)bench/RESULTS.md' || echo ', with uncommitted changes')
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') by \`./bench.sh\` at commit $(git rev-parse --short HEAD)$dirty," >"$out/when.md"
echo "on $(nproc) cores ($cpu), under $(wine --version) on Xvfb; the machine's load" >>"$out/when.md"
echo "(\`uptime\`) before: $load_before; after: $(uptime | sed 's/.*load average: //')." >>"$out/when.md"
/usr/bin/python3 bench/exe_report.py "$build/Brimwell.exe" >"$out/exe.md"

# The notes written by hand below this line stay as they are.
notes_line="<!-- Notes below this line are kept by ./bench.sh. -->"
awk -v line="$notes_line" 'kept { print } $0 == line { kept = 1 }' bench/RESULTS.md >"$out/notes.md" 2>/dev/null || true
{
  echo "# Benchmark results"
  echo
  cat "$out/when.md"
  echo
  echo "How each figure is measured, and why so: [method.md](method.md)."
  echo
  cat "$out/figures.md"
  echo "### 5. The executable"
  echo
  cat "$out/exe.md"
  echo
  echo "$notes_line"
  cat "$out/notes.md"
} >bench/RESULTS.md

# The README shows the latest table, between its two markers.
/usr/bin/python3 - "$out" <<'PY'
import re, sys
out = sys.argv[1]
read = lambda name: open(f"{out}/{name}", encoding="utf-8").read().strip()
table = re.search(r"^\| Figure .*?(?=\n\n)", read("figures.md"), re.S | re.M).group(0)
block = f"{read('when.md')}\n\n{table}\n\n{read('exe.md')}"
readme = open("README.md", encoding="utf-8").read()
begin, end = "<!-- bench:begin -->", "<!-- bench:end -->"
if begin in readme and end in readme:
    head, rest = readme.split(begin, 1)
    readme = f"{head}{begin}\n{block}\n{end}{rest.split(end, 1)[1]}"
    open("README.md", "w", encoding="utf-8").write(readme)
PY
echo "bench: results in bench/RESULTS.md"
