#!/bin/bash
# N game servers on one Redis and one PostgreSQL, behind HAProxy: round robin, health checks on
# /saglik, the client's address passed on in X-Forwarded-For (the servers trust only the balancer).
#   server/kume.sh --servers N [--host ADDR] [--port P] [--page FILE] [--redis URL] [--postgres URL]
#                  [--connections-per-address N] [--logs DIR] [-- server options...]
# The store URLs may come from ZIRPA_REDIS and ZIRPA_POSTGRES instead. Prints (to stderr) one line
# per server ("server N: http://127.0.0.1:PORT/ (pid P)"), then "listening on http://HOST:PORT/", the
# one address players open; the servers' logs follow, marked "[server N]", or go to DIR/sunucuN.log
# with --logs. Stops everything on Ctrl+C or SIGTERM. The server program: $ZIRPA_SUNUCU_PROGRAMI, or
# build/cmake/server/zirpa-sunucu.
set -euo pipefail
KOK="$(cd "$(dirname "$0")/.." && pwd)"
PROGRAM="${ZIRPA_SUNUCU_PROGRAMI:-$KOK/build/cmake/server/zirpa-sunucu}"
N=2
HOST=127.0.0.1
PORT=0
SAYFA="$KOK/build/zirpa.html"
ADRES_BASINA=64
GUNLUKLER=""
while [ $# -gt 0 ]; do
  case "$1" in
  --servers) N="$2"; shift 2 ;;
  --host) HOST="$2"; shift 2 ;;
  --port) PORT="$2"; shift 2 ;;
  --page) SAYFA="$2"; shift 2 ;;
  --redis) export ZIRPA_REDIS="$2"; shift 2 ;;
  --postgres) export ZIRPA_POSTGRES="$2"; shift 2 ;;
  --connections-per-address) ADRES_BASINA="$2"; shift 2 ;;
  --logs) GUNLUKLER="$2"; shift 2 ;;
  --) shift; break ;;
  *) echo "kume: unknown option $1" >&2; exit 2 ;;
  esac
done
: "${ZIRPA_REDIS:?kume: give --redis URL or ZIRPA_REDIS}"
: "${ZIRPA_POSTGRES:?kume: give --postgres URL or ZIRPA_POSTGRES}"
command -v haproxy >/dev/null || { echo "kume: haproxy is not installed (apt-get install haproxy)" >&2; exit 1; }

GECICI=$(mktemp -d "${TMPDIR:-/tmp}/zirpa-kume.XXXXXX")
PIDLER=()
HAPROXY_PID=""
bitir() {
  set +e
  trap - INT TERM EXIT
  [ -n "$HAPROXY_PID" ] && kill "$HAPROXY_PID" 2>/dev/null
  for p in "${PIDLER[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$HAPROXY_PID" ] && wait "$HAPROXY_PID" 2>/dev/null
  for p in "${PIDLER[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$GECICI"
}
trap 'bitir; exit 0' INT TERM
trap bitir EXIT

bosPort() { node -e 'const s=require("net").createServer();s.listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'; }
[ "$PORT" = 0 ] && PORT=$(bosPort)
ACIK="http://$HOST:$PORT/"
[ "$HOST" = 0.0.0.0 ] && ACIK="http://$(hostname -I 2>/dev/null | cut -d' ' -f1):$PORT/"

# The servers listen on loopback only: players reach them through the balancer.
SUNUCULAR=""
for i in $(seq "$N"); do
  if [ -n "$GUNLUKLER" ]; then
    "$PROGRAM" --host 127.0.0.1 --port 0 --page "$SAYFA" --trusted-proxy 127.0.0.1 --public-url "$ACIK" "$@" \
      2>"$GUNLUKLER/sunucu$i.log" &
    ln -sf "$GUNLUKLER/sunucu$i.log" "$GECICI/sunucu$i.log"
  else
    "$PROGRAM" --host 127.0.0.1 --port 0 --page "$SAYFA" --trusted-proxy 127.0.0.1 --public-url "$ACIK" "$@" \
      2> >(tee "$GECICI/sunucu$i.log" | sed -u "s/^/[server $i] /" >&2) &
  fi
  PIDLER+=($!)
  SPORT=""
  for _ in $(seq 400); do
    SPORT=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$GECICI/sunucu$i.log" | head -1)
    [ -n "$SPORT" ] && break
    kill -0 "${PIDLER[-1]}" 2>/dev/null || { echo "kume: server $i did not start" >&2; exit 1; }
    sleep 0.05
  done
  [ -n "$SPORT" ] || { echo "kume: server $i did not start" >&2; exit 1; }
  echo "server $i: http://127.0.0.1:$SPORT/ (pid ${PIDLER[-1]})" >&2
  SUNUCULAR="$SUNUCULAR  server s$i 127.0.0.1:$SPORT check inter 1s fall 2 rise 1"$'\n'
done

{
  cat <<EOF
global
  maxconn 8000
defaults
  mode http
  timeout connect 2s
  timeout client 30s
  timeout server 30s
  timeout http-keep-alive 5s
frontend oyun
  bind $HOST:$PORT
  # One client address holds at most 64 connections, as with a lone server.
  stick-table type ip size 200k expire 60s store conn_cur
  tcp-request connection track-sc0 src
  tcp-request connection reject if { sc_conn_cur(0) gt $ADRES_BASINA }
  # Only the address the balancer saw reaches the servers.
  http-request del-header X-Forwarded-For
  option forwardfor
  default_backend sunucular
EOF
  cat <<EOF
backend sunucular
  balance roundrobin
  option httpchk GET /saglik
  http-check expect status 200
$SUNUCULAR
EOF
} >"$GECICI/haproxy.cfg"
haproxy -f "$GECICI/haproxy.cfg" -db 2> >(sed -u 's/^/[haproxy] /' >&2) &
HAPROXY_PID=$!
for _ in $(seq 200); do
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
  kill -0 "$HAPROXY_PID" 2>/dev/null || { echo "kume: haproxy did not start" >&2; exit 1; }
  sleep 0.05
done
echo "listening on http://$HOST:$PORT/ (haproxy pid $HAPROXY_PID, $N servers; players open $ACIK)" >&2
wait "$HAPROXY_PID"
