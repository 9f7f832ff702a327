#!/usr/bin/env bash
# The catch-up of a 10,000-message channel history in the 32-bit plug-in under Wine,
# played by the host stand-in: the history is written natively (pictavo-history) and
# received as event 5 messages on the paint channel's board, the board painting as it
# goes. Prints the time, twice: the messages back to back (a burst, as the host hands
# over what one read brought), and with the message loop run after every message.
#   bench/wine-catchup.sh [--operations N] [--screenshot DIR]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
operations=10000 shots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --operations) operations="$2"; shift 2 ;;
    --screenshot) shots="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
cmake --preset bench >/dev/null && cmake --build --preset bench -j 6 --target pictavo-history >/dev/null || exit 1
cmake --build --preset win32 -j 6 --target testhost Pictavo >/dev/null || exit 1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$root/build/native/bench/pictavo-history" "$work/history.txt" "$operations" || exit 1
status=0
for pump in burst each; do
  mkdir -p "$work/$pump"
  "$root/scripts/with-wine.sh" "$root/build/win32/wineprefix" "$root/scripts/wine-run.sh" \
    "$root/build/win32/tools/testhost.exe" --plugin "$root/build/win32/Pictavo.dll.plplug" \
    --timeout 600 --script "$root/bench/catchup/feed.script" --settings "$work/$pump" \
    --set "HISTORY=$work/history.txt" --set "PUMP=$pump" | grep "fed " || status=1
  [ -n "$shots" ] && mkdir -p "$shots" && cp "$work/$pump/caught-up.png" "$shots/caught-up-$pump.png"
done
exit $status
