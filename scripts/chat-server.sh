#!/usr/bin/env bash
# Starts InspIRCd on loopback for the tests and the demo, from a configuration written
# here: 127.0.0.1 only, a free port, no DNS lookups, and flood limits either relaxed for
# tests or realistic for the demo. Several servers can be linked into one network.
#
#   scripts/chat-server.sh start DIR [--servers N] [--flood test|demo]
#       writes DIR/serverK/inspircd.conf for K = 1..N (servers linked in a chain), starts
#       them, waits until each accepts clients and has linked, and writes DIR/ports
#       (one client port a line, server 1 first) and DIR/pids.
#   scripts/chat-server.sh stop DIR
#       stops the servers of DIR by their pids.
#
# A sourcing script can call chat_server_start / chat_server_stop and read
# CHAT_SERVER_PORTS (an array).
set -uo pipefail

chat_server_free_port() {
  # A port nothing listens on now (other engineers run servers of their own); a race with
  # another process is possible but then the server cannot bind, and the start says so.
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 40000))
    if ! chat_server_listening "$port"; then echo "$port"; return; fi
  done
  echo "$port"
}

chat_server_listening() {  # PORT: whether something accepts connections on 127.0.0.1:PORT
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# chat_server_links PORT: how many servers a client of that server sees in LINKS.
chat_server_links() {
  local port="$1" n=0 line
  exec 3<>"/dev/tcp/127.0.0.1/$port" || { echo 0; return; }
  printf 'NICK probe%s\r\nUSER probe 0 * :probe\r\n' "$RANDOM" >&3
  while IFS= read -r -t 5 line <&3; do
    case "$line" in
      *" 001 "*) printf 'LINKS\r\n' >&3 ;;
      *" 364 "*) n=$((n + 1)) ;;
      *" 365 "*) printf 'QUIT\r\n' >&3; break ;;
      PING*) printf 'PONG %s\r\n' "${line#PING }" >&3 ;;
    esac
  done
  exec 3>&-
  echo "$n"
}

# chat_server_write_conf FILE NAME CLIENT_PORT LINK_PORT FLOOD [PEER_NAME PEER_LINK_PORT]
chat_server_write_conf() {
  local file="$1" name="$2" port="$3" linkport="$4" flood="$5" peer="${6:-}" peerport="${7:-}"
  local dir
  dir="$(dirname "$file")"
  # Test flood limits: nothing is throttled (the relay bot's catch-up and many strokes in a
  # row). Demo: as a public network is set up, with fake lag instead of disconnection.
  local threshold=100000 commandrate=100000000 fakelag=no
  if [ "$flood" = demo ]; then threshold=10 commandrate=2000 fakelag=yes; fi
  # A stand-in connects when it starts and signs in when its script says so, which for a
  # late joiner comes after the others have drawn: registration may take as long as a
  # stand-in runs (its --timeout 150), not the usual 20 seconds.
  cat >"$file" <<CONF
<config format="xml">
<server name="${name}.pictavo.test" description="Pictavo test server ${name}" network="PictavoTest" id="${name: -1}AA">
<admin name="Pictavo tests" nick="admin" email="admin@pictavo.test">
<bind address="127.0.0.1" port="${port}" type="clients">
<bind address="127.0.0.1" port="${linkport}" type="servers">
<connect name="main" allow="127.0.0.1" maxchans="20" timeout="150" pingfreq="120"
         hardsendq="4194304" softsendq="4194304" recvq="4194304"
         threshold="${threshold}" commandrate="${commandrate}" fakelag="${fakelag}"
         localmax="1000" globalmax="1000" useident="no" resolvehostnames="no" limit="1000">
<dns server="127.0.0.1" timeout="1">
<performance nouserdns="yes" netbuffersize="65536" softlimit="1024" clonesonconnect="no" timeskipwarn="0">
<options prefixquit="" suffixquit="" fixedquit="" syntaxhints="no" cyclehostsfromuser="no"
         announcets="yes" allowmismatch="no" defaultbind="auto" hostintopic="yes" pingwarning="15"
         serverpingfreq="60" defaultmodes="nt" xlinemessage="You are banned" exemptchanops=""
         invitebypassmodes="yes" nosnoticestack="no">
<security announceinvites="dynamic" hideserver="" hidebans="no" hidekills="" hideulinekills="no"
          hidesplits="no" maxtargets="20" customversion="" operspywhois="no" restrictbannedusers="yes"
          genericoper="no" userstats="Pu">
<limits maxnick="30" maxchan="64" maxmodes="20" maxident="10" maxhost="64" maxquit="255"
        maxtopic="307" maxkick="255" maxreal="128" maxaway="200">
<pid file="${dir}/inspircd.pid">
<log method="file" type="* -USERINPUT -USEROUTPUT" level="default" target="${dir}/inspircd.log">
<files motd="${dir}/motd.txt">
<module name="cap">
<module name="ircv3">
<module name="ircv3_echomessage">
<module name="spanningtree">
CONF
  for other in ${peer}; do
    cat >>"$file" <<CONF
<link name="${other}.pictavo.test" ipaddr="127.0.0.1" port="${peerport}" allowmask="127.0.0.0/8"
      timeout="10" sendpass="pictavo-link" recvpass="pictavo-link">
<autoconnect period="1" server="${other}.pictavo.test">
CONF
  done
  echo "Pictavo test server ${name}" >"${dir}/motd.txt"
}

# chat_server_start DIR N FLOOD: starts N linked servers; fills CHAT_SERVER_PORTS.
chat_server_start() {
  local dir="$1" count="${2:-1}" flood="${3:-test}"
  mkdir -p "$dir"
  : >"$dir/pids"
  : >"$dir/ports"
  CHAT_SERVER_PORTS=()
  local linkports=() k
  for ((k = 1; k <= count; k++)); do
    CHAT_SERVER_PORTS+=("$(chat_server_free_port)")
    linkports+=("$(chat_server_free_port)")
  done
  for ((k = 1; k <= count; k++)); do
    local sdir="$dir/server$k"
    mkdir -p "$sdir"
    local peer="" peerport=""
    # A chain: each server links to the one before it.
    if [ "$k" -gt 1 ]; then peer="s$((k - 1))" peerport="${linkports[$((k - 2))]}"; fi
    chat_server_write_conf "$sdir/inspircd.conf" "s$k" "${CHAT_SERVER_PORTS[$((k - 1))]}" "${linkports[$((k - 1))]}" \
      "$flood" "$peer" "$peerport"
    # The server the next one links to accepts it too.
    if [ "$k" -gt 1 ]; then
      cat >>"$dir/server$((k - 1))/inspircd.conf" <<CONF
<link name="s$k.pictavo.test" ipaddr="127.0.0.1" port="${linkports[$((k - 1))]}" allowmask="127.0.0.0/8"
      timeout="10" sendpass="pictavo-link" recvpass="pictavo-link">
CONF
    fi
  done
  for ((k = 1; k <= count; k++)); do
    local sdir="$dir/server$k"
    inspircd --config "$sdir/inspircd.conf" --nofork --runasroot >"$sdir/stdout.log" 2>&1 &
    echo $! >>"$dir/pids"
    echo "${CHAT_SERVER_PORTS[$((k - 1))]}" >>"$dir/ports"
    # Start them one after another: the next one links to this one as soon as it runs.
    local tries=0
    until chat_server_listening "${CHAT_SERVER_PORTS[$((k - 1))]}"; do
      tries=$((tries + 1))
      if [ "$tries" -gt 100 ] || ! kill -0 "$!" 2>/dev/null; then
        echo "chat-server: server $k did not start; its log:" >&2
        cat "$sdir/stdout.log" "$sdir/inspircd.log" >&2 2>/dev/null
        chat_server_stop "$dir"
        return 1
      fi
      sleep 0.1
    done
  done
  # Linked servers: wait until the last one knows all of them (LINKS from a client).
  if [ "$count" -gt 1 ]; then
    local tries=0
    until [ "$(chat_server_links "${CHAT_SERVER_PORTS[$((count - 1))]}")" -ge "$count" ]; do
      tries=$((tries + 1))
      if [ "$tries" -gt 60 ]; then
        echo "chat-server: the servers did not link; logs:" >&2
        tail -n 20 "$dir"/server*/inspircd.log >&2 2>/dev/null
        chat_server_stop "$dir"
        return 1
      fi
      sleep 0.25
    done
  fi
  return 0
}

chat_server_stop() {
  local dir="$1" pid
  [ -f "$dir/pids" ] || return 0
  while read -r pid; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done <"$dir/pids"
  while read -r pid; do
    [ -n "$pid" ] || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done <"$dir/pids"
  rm -f "$dir/pids"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cmd="${1:-}"
  dir="${2:-}"
  [ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [--servers N] [--flood test|demo]" >&2; exit 2; }
  shift 2
  servers=1 flood=test
  while [ $# -gt 0 ]; do
    case "$1" in
      --servers) servers="$2"; shift 2 ;;
      --flood) flood="$2"; shift 2 ;;
      *) echo "unknown option $1" >&2; exit 2 ;;
    esac
  done
  case "$cmd" in
    start) chat_server_start "$dir" "$servers" "$flood" ;;
    stop) chat_server_stop "$dir" ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
  esac
fi
