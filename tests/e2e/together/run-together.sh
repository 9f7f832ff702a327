#!/usr/bin/env bash
# Plays a scenario of several participants drawing together over a real IRC server:
# starts InspIRCd (linked servers with --servers N), the relay bot, and one host stand-in
# per script of the scenario's folder, side by side under the same display; waits for all
# of them and stops what it started. Exit code 0 when every stand-in passed.
#
#   run-together.sh --testhost EXE --plugin DLL --relay BIN --scenario DIR [--servers N]
#                   [--flood test|demo] [--out DIR] [--keep] [-- TESTHOST OPTIONS...]
#
# Participant k (the scripts in name order: alice, bob, carol) signs in to server
# ((k - 1) mod N) + 1, its window at x = (k - 1) * 1024; the relay bot is on the last
# server. Each script gets ${DIR} (a folder all of them share, for screenshots and marks)
# and ${SCENARIO} (its folder). The board's drawing area is at 0 50 800 600 of a window.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
testhost="" plugin="" relay="" scenario="" servers=1 flood=test out="" keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --testhost) testhost="$2"; shift 2 ;;
    --plugin) plugin="$2"; shift 2 ;;
    --relay) relay="$2"; shift 2 ;;
    --scenario) scenario="$(cd "$2" && pwd)"; shift 2 ;;
    --servers) servers="$2"; shift 2 ;;
    --flood) flood="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    *) echo "run-together: unknown option $1" >&2; exit 2 ;;
  esac
done
extra=()
for arg in "$@"; do [ "$arg" = "--" ] || extra+=("$arg"); done
[ -n "$testhost" ] && [ -n "$plugin" ] && [ -n "$scenario" ] || { echo "run-together: --testhost, --plugin and --scenario are required" >&2; exit 2; }
if [ -z "$relay" ] || [ ! -x "$relay" ]; then
  echo "run-together: the relay bot ${relay:-(none given)} is not built; build the native preset first" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pictavo-together.XXXXXX")"
[ -n "$out" ] || out="$work/shared"
mkdir -p "$out"
# shellcheck source=../../../scripts/chat-server.sh
source "$root/scripts/chat-server.sh"
relay_pid=""
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null && wait "$relay_pid" 2>/dev/null
  chat_server_stop "$work/servers"
  [ "$keep" -eq 1 ] || rm -rf "$work"
}
trap cleanup EXIT

chat_server_start "$work/servers" "$servers" "$flood" || exit 1
ports=("${CHAT_SERVER_PORTS[@]}")
echo "run-together: $servers server(s) on 127.0.0.1 port(s) ${ports[*]}"

relay_port="${ports[$((servers - 1))]}"
pacing=(--burst 20 --interval-ms 1)
[ "$flood" = demo ] && pacing=(--burst 4 --interval-ms 600)
"$relay" --server "127.0.0.1:$relay_port" --ready-file "$work/relay-ready" "${pacing[@]}" 2>"$out/relay.log" &
relay_pid=$!
for _ in $(seq 100); do [ -f "$work/relay-ready" ] && break; sleep 0.1; done
[ -f "$work/relay-ready" ] || { echo "run-together: the relay bot did not join" >&2; cat "$out/relay.log" >&2; exit 1; }

k=0
names=()
for script in "$scenario"/*.script; do
  name="$(basename "$script" .script)"
  port="${ports[$((k % servers))]}"
  "$root/scripts/wine-run.sh" "$testhost" --plugin "$plugin" --script "$script" --irc "127.0.0.1:$port" \
    --position "$((k * 1024)),0" --timeout 150 --set "DIR=$out" \
    --set "SCENARIO=$scenario" "${extra[@]}" >"$out/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  k=$((k + 1))
done

status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}"
  rc=$?
  echo "run-together: ${names[$i]} exited with $rc"
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "---- ${names[$i]}'s log" && cat "$out/${names[$i]}.log"
  fi
done
pids=()
echo "---- relay bot" && cat "$out/relay.log"
exit "$status"
