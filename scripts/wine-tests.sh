#!/usr/bin/env bash
# Runs the 32-bit tests under Wine in two halves side by side (every other test each).
# Tests sharing a Wine prefix run one at a time (they share its wineserver), so each half
# has a prefix, a wineserver and a display of its own: build/win32/wineprefix and
# build/win32/wineprefix2. Each half's output is shown when both are done.
#   scripts/wine-tests.sh [CTEST OPTIONS...]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/win32"
logs="$(mktemp -d "${TMPDIR:-/tmp}/pictavo-wine-tests.XXXXXX")"
trap 'rm -rf "$logs"' EXIT

pids=()
for half in 1 2; do
  prefix="$build/wineprefix"
  [ "$half" -eq 1 ] || prefix="$build/wineprefix$half"
  started="$logs/started$half"
  # ctest -I START,END,STRIDE: this half's tests, every other one.
  command=(bash -c 'touch "$0"; exec "$@"' "$started" ctest --preset win32 -I "$half,,2" "$@")
  (cd "$root" && exec scripts/with-wine.sh "$prefix" "${command[@]}") >"$logs/half$half.log" 2>&1 &
  pids+=($!)
  # The next half starts once this one has its display, prefix and server: two displays
  # chosen at the same moment could pick the same number.
  for ((tries = 0; tries < 600; tries++)); do
    [ -e "$started" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.5
  done
done

status=0
for half in 1 2; do
  wait "${pids[$((half - 1))]}" || status=1
  echo "-- Windows tests, half $half of 2:"
  cat "$logs/half$half.log"
done
exit "$status"
