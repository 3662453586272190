#!/usr/bin/env bash
# Load benchmark of the game server on loopback, beside nginx serving a file of the same size.
#   server/bench/calistir.sh [seconds per run, default 15]   (ZIRPA_BENCH_YAPI: build folder)
# 1. 200 and 1,000 players each poll "durum" 8 times a second: requests/s, p50/p99, server memory.
# 2. 64 players poll without pause, then nginx answers a file of the same size to 64 connections
#    without pause: the most each can do here, our figure as a fraction of nginx's, and the CPU time
#    each spends per request (steadier than requests/s on a shared machine). Without nginx
#    (apt-get install nginx-light) that comparison is skipped.
# 3. 1,000 players at 8/s again on the shared stores (Redis and PostgreSQL started here): one server,
#    then two behind HAProxy; the stores' CPU apart, and the Redis commands each state request costs.
# Every simulated player connects from 127.0.0.1, so the per-address connection limit is lifted.
set -euo pipefail
cd "$(dirname "$0")/../.."
SURE="${1:-15}"
YAPI="${ZIRPA_BENCH_YAPI:-build/sunucu-bench}"

cmake -S . -B "$YAPI" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$YAPI" --target zirpa-sunucu zirpa-yuk -j2 >/dev/null
SUNUCU="$YAPI/server/zirpa-sunucu"
YUK="$YAPI/server/zirpa-yuk"

GECICI=$(mktemp -d)
chmod 755 "$GECICI"
SUNUCU_PID=""
NGINX_PID=""
KUME_PID=""
temizle() {
  [ -n "$SUNUCU_PID" ] && kill "$SUNUCU_PID" 2>/dev/null && wait "$SUNUCU_PID" 2>/dev/null || true
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null || true
  [ -n "$KUME_PID" ] && kill "$KUME_PID" 2>/dev/null && wait "$KUME_PID" 2>/dev/null || true
  server/tests/depolar.sh durdur "$GECICI/depolar" >/dev/null 2>&1 || true
  rm -rf "$GECICI"
}
trap temizle EXIT

# Starts a fresh server (new database) and sets SUNUCU_PID and PORT.
sunucuBaslat() {
  if [ -n "$SUNUCU_PID" ]; then
    kill "$SUNUCU_PID"
    wait "$SUNUCU_PID" 2>/dev/null || true
  fi
  rm -f "$GECICI"/bench.db*
  : >"$GECICI/sunucu.log"
  "$SUNUCU" --port 0 --db "$GECICI/bench.db" --page "$GECICI/yok.html" --joins-per-minute 1000000 \
    --max-players 5000 --max-connections-per-address 100000 2>"$GECICI/sunucu.log" &
  SUNUCU_PID=$!
  for _ in $(seq 100); do
    PORT=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$GECICI/sunucu.log")
    [ -n "$PORT" ] && return 0
    sleep 0.05
  done
  echo "bench: the server did not start" >&2
  cat "$GECICI/sunucu.log" >&2
  exit 1
}

alan() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

echo "zirpa server benchmark, $(nproc) cores, ${SURE} s per run, loopback"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

for N in 200 1000; do
  sunucuBaslat
  SATIR=$("$YUK" --port "$PORT" --players "$N" --seconds "$SURE" --pid "$SUNUCU_PID")
  echo "durum at 8/s:       $SATIR"
done

# The shared stores: one server, then two behind HAProxy, each on emptied stores.
server/tests/depolar.sh baslat "$GECICI/depolar" >/dev/null
export ZIRPA_REDIS=$(sed -n 1p "$GECICI/depolar/adresler") ZIRPA_POSTGRES=$(sed -n 2p "$GECICI/depolar/adresler")
RPORT=$(cat "$GECICI/depolar/redis.port")
depoBosalt() {
  redis-cli -p "$RPORT" flushall >/dev/null
  redis-cli -p "$RPORT" config resetstat >/dev/null
  psql "$ZIRPA_POSTGRES" -qc 'DROP TABLE IF EXISTS kimlik, arkadaslik, istek, liste, bilinmeyen, zirpa_surum' 2>/dev/null || true
}
depoPidleri() {
  local pm
  pm=$(head -1 "$GECICI/depolar/pg/postmaster.pid")
  echo "$(cat "$GECICI/depolar/redis.pid"),$pm$(sed 's/ \([0-9]\)/,\1/g; s/^\([0-9]\)/,\1/' "/proc/$pm/task/$pm/children")"
}
redisSayaci() { redis-cli -p "$RPORT" info commandstats | sed -n "s/^cmdstat_$1:calls=\([0-9]*\).*/\1/p"; }
istekBasina() { awk -v a="${1:-0}" -v n="$2" 'BEGIN { printf "%.2f", a / n }'; }

kill "$SUNUCU_PID"
wait "$SUNUCU_PID" 2>/dev/null || true
depoBosalt
: >"$GECICI/sunucu.log"
"$SUNUCU" --port 0 --page "$GECICI/yok.html" --joins-per-minute 1000000 --max-players 5000 \
  --max-connections-per-address 100000 2>"$GECICI/sunucu.log" &
SUNUCU_PID=$!
for _ in $(seq 200); do
  PORT=$(sed -n 's/.*listening on http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$GECICI/sunucu.log")
  [ -n "$PORT" ] && break
  sleep 0.05
done
SATIR=$("$YUK" --port "$PORT" --players 1000 --seconds "$SURE" --pid "$SUNUCU_PID" --store-pid "$(depoPidleri)" || true)
echo "shared, 1 server:   $SATIR"
ISTEK=$(alan requests "$SATIR")
echo "redis per request:  $(istekBasina "$(redisSayaci evalsha)" "$ISTEK") EVALSHA, $(istekBasina "$(redisSayaci hgetall)" "$ISTEK") HGETALL, $(istekBasina "$(redisSayaci geosearch)" "$ISTEK") GEOSEARCH inside scripts (joins and warm-up included)"
kill "$SUNUCU_PID"
wait "$SUNUCU_PID" 2>/dev/null || true
SUNUCU_PID=""

depoBosalt
mkdir -p "$GECICI/kume"
ZIRPA_SUNUCU_PROGRAMI="$(pwd)/$SUNUCU" server/kume.sh --servers 2 --page "$GECICI/yok.html" --logs "$GECICI/kume" --connections-per-address 100000 -- \
  --joins-per-minute 1000000 --max-players 5000 --max-connections-per-address 100000 2>"$GECICI/kume.log" &
KUME_PID=$!
for _ in $(seq 400); do
  KPORT=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$GECICI/kume.log")
  [ -n "$KPORT" ] && break
  sleep 0.05
done
SPIDLER=$(sed -n 's/^server [0-9]*: .*(pid \([0-9]*\))$/\1/p' "$GECICI/kume.log" | paste -sd,)
HPID=$(sed -n 's/^listening on .*(haproxy pid \([0-9]*\),.*/\1/p' "$GECICI/kume.log")
SATIR=$("$YUK" --port "$KPORT" --players 1000 --seconds "$SURE" --pid "$SPIDLER" --store-pid "$(depoPidleri),$HPID" || true)
echo "shared, 2 servers:  $SATIR (store CPU includes HAProxy's)"
kill "$KUME_PID"
wait "$KUME_PID" 2>/dev/null || true
KUME_PID=""
unset ZIRPA_REDIS ZIRPA_POSTGRES

sunucuBaslat
BIZ=$("$YUK" --port "$PORT" --players 64 --fast 64 --seconds "$SURE" --pid "$SUNUCU_PID")
echo "durum, no pause:    $BIZ"
kill "$SUNUCU_PID"
wait "$SUNUCU_PID" 2>/dev/null || true
SUNUCU_PID=""

if ! command -v nginx >/dev/null 2>&1; then
  echo "nginx:              not installed, comparison skipped (apt-get install nginx-light)"
  echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

BOYUT=$(alan reply_bytes "$BIZ")
head -c "${BOYUT%.*}" /dev/zero | tr '\0' 'x' >"$GECICI/yanit.json"
chmod 644 "$GECICI/yanit.json"
NPORT=$(( (RANDOM % 20000) + 30000 ))
cat >"$GECICI/nginx.conf" <<EOF
worker_processes 1;
pid $GECICI/nginx.pid;
error_log $GECICI/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $GECICI/ngx-body;
  proxy_temp_path $GECICI/ngx-proxy;
  fastcgi_temp_path $GECICI/ngx-fcgi;
  uwsgi_temp_path $GECICI/ngx-uwsgi;
  scgi_temp_path $GECICI/ngx-scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$NPORT;
    root $GECICI;
    location / { add_header Access-Control-Allow-Origin *; }
  }
}
EOF
nginx -p "$GECICI" -c "$GECICI/nginx.conf" -g 'daemon off;' 2>"$GECICI/nginx.out" &
NGINX_PID=$!
sleep 0.5
ISCI=$(awk '{print $1}' "/proc/$NGINX_PID/task/$NGINX_PID/children" 2>/dev/null || true)
NGINX=$("$YUK" --port "$NPORT" --get /yanit.json --connections 64 --seconds "$SURE" ${ISCI:+--pid "$ISCI"})
echo "nginx, same size:   $NGINX"

B=$(alan rps "$BIZ")
NG=$(alan rps "$NGINX")
echo "server/nginx:       $(awk -v b="$B" -v n="$NG" 'BEGIN { printf "%.2f of the requests/s (%s vs %s, %s-byte replies)", b / n, b, n, '"${BOYUT%.*}"' }')"
BC=$(alan server_cpu_us_per_req "$BIZ")
NC=$(alan server_cpu_us_per_req "$NGINX")
if [ -n "$BC" ] && [ -n "$NC" ]; then
  echo "CPU per request:    $(awk -v b="$BC" -v n="$NC" 'BEGIN { printf "server %s us, nginx %s us: nginx/server %.2f", b, n, n / b }')"
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
