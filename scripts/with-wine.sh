#!/usr/bin/env bash
# Runs a command with a display (Xvfb unless one is given), a prepared Wine prefix and a
# warm wineserver; whatever Wine started is stopped when the command ends.
#   scripts/with-wine.sh PREFIX COMMAND...
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$1"; shift
if [ -z "${PICTAVO_IN_XVFB:-}" ] && { [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ]; }; then
  export PICTAVO_IN_XVFB=1
  # Wide enough for three stand-ins side by side (participants drawing together).
  exec xvfb-run -a -s "-screen 0 ${PICTAVO_SCREEN:-3072x1024x24}" "$0" "$prefix" "$@"
fi
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$here/wine-prefix.sh" "$prefix" || { echo "could not prepare the Wine prefix $prefix" >&2; exit 1; }
stop_wine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }
trap stop_wine EXIT
# Start the server and Wine's background services once, detached from our output,
# so each test costs milliseconds instead of seconds.
wineserver -p
setsid wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
