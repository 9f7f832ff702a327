#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's test environment
# (the cross-compiling emulator of the 32-bit build).
#   scripts/wine-run.sh [--unix-lines] PROGRAM [ARGS...]
# --unix-lines: standard output with the "\n" line ends of a native program (Wine hands on
# a Windows program's "\r\n"), for tools that read it, such as ctest listing a test
# program's tests. The exit code is the program's either way.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/build/win32/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine itself, not the program, now and then dies of a segmentation fault as a program
# exits on a busy machine (a Windows program's own crash ends with its exception code,
# never with signal 11). Such a run says nothing about the program: it runs once more.
again() {
  [ "$1" -eq 139 ] && [ "$2" -eq 1 ] || return 1
  echo "wine-run.sh: Wine itself crashed (signal 11) as the program ran or ended; running it once more" >&2
}
if [ "${1:-}" = --unix-lines ]; then
  shift
  set -o pipefail
  for try in 1 2; do
    wine "$@" </dev/null | tr -d '\r'
    status=$?
    again "$status" "$try" || exit "$status"
  done
fi
# Callers stop the program through this script's id: signals go on to it.
child=""
trap '[ -n "$child" ] && kill -TERM "$child" 2>/dev/null && wait "$child"; exit 143' TERM INT HUP
for try in 1 2; do
  wine "$@" </dev/null &
  child=$!
  wait "$child"
  status=$?
  again "$status" "$try" || exit "$status"
done
