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
if [ "${1:-}" = --unix-lines ]; then
  shift
  set -o pipefail
  wine "$@" </dev/null | tr -d '\r'
  exit
fi
exec wine "$@" </dev/null
