#!/usr/bin/env bash
# The relay bot's catch-up of a channel history, measured over a real server on loopback:
# starts InspIRCd (test flood limits unless --flood demo) and the bot, runs
# pictavo-catchup-net, and stops both.
#   bench/relay-catchup.sh [--operations N] [--flood test|demo]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
operations=10000 flood=test
while [ $# -gt 0 ]; do
  case "$1" in
    --operations) operations="$2"; shift 2 ;;
    --flood) flood="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
cmake --preset bench >/dev/null && cmake --build --preset bench -j 6 --target pictavo-catchup-net pictavo-relay >/dev/null || exit 1
work="$(mktemp -d)"
source "$root/scripts/chat-server.sh"
relay_pid=""
cleanup() {
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null && wait "$relay_pid" 2>/dev/null
  chat_server_stop "$work/servers"
  rm -rf "$work"
}
trap cleanup EXIT
chat_server_start "$work/servers" 1 "$flood" || exit 1
port="${CHAT_SERVER_PORTS[0]}"
pacing=(--burst 20 --interval-ms 1)
[ "$flood" = demo ] && pacing=(--burst 4 --interval-ms 600)
"$root/build/native/tools/pictavo-relay" --server "127.0.0.1:$port" --ready-file "$work/ready" "${pacing[@]}" \
  2>"$work/relay.log" &
relay_pid=$!
for _ in $(seq 100); do [ -f "$work/ready" ] && break; sleep 0.1; done
"$root/build/native/bench/pictavo-catchup-net" --server "127.0.0.1:$port" --operations "$operations"
status=$?
grep "catch-up for" "$work/relay.log"
exit $status
