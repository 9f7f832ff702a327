#!/usr/bin/env bash
# Runs a command with its output held back: nothing is shown when it succeeds; when it
# fails, all it printed (compiler errors among it) goes to standard error. The exit code
# is the command's.
#   scripts/quietly.sh COMMAND...
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
[ "$status" -eq 0 ] || cat "$log" >&2
exit "$status"
