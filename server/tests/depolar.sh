#!/bin/sh
# Starts or stops a throw-away Redis and PostgreSQL on free loopback ports, in a folder of their own.
#   server/tests/depolar.sh baslat DIR   writes DIR/adresler: Redis's URL, then PostgreSQL's
#   server/tests/depolar.sh durdur DIR   stops both and removes DIR
#   server/tests/depolar.sh redis-durdur|redis-baslat|pg-durdur|pg-baslat DIR
#                                        stops or starts one of them again on its port (outage tests)
# PostgreSQL refuses to run as root, so as root it runs as the postgres system user. When the
# packages are missing and this is not root (so nothing can be installed), it writes the reason to
# DIR/adresler.neden and exits 0: the tests that need the stores then skip with that reason.
# With DEPOLAR_KALICI=1 the PostgreSQL data folder DIR/pg outlives a stop and is used again.
set -eu
EYLEM="$1"
DIR="$2"
PGBIN=/usr/lib/postgresql/15/bin

bosPort() { node -e 'const s=require("net").createServer();s.listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'; }

# As root: as the postgres user. Otherwise as ourselves.
pgKullanici() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

redisBaslat() {
  redis-server --port "$(cat "$DIR/redis.port")" --bind 127.0.0.1 --save '' --appendonly no --daemonize yes \
    --pidfile "$DIR/redis.pid" --logfile "$DIR/redis.log" --dir "$DIR" >/dev/null
  # Redis answers once it is up.
  for _ in $(seq 200); do
    redis-cli -p "$(cat "$DIR/redis.port")" ping >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "depolar: Redis did not start" >&2
  exit 1
}

redisDurdur() {
  [ -f "$DIR/redis.pid" ] || return 0
  P=$(cat "$DIR/redis.pid")
  kill "$P" 2>/dev/null || true
  # Gone once its port refuses.
  for _ in $(seq 200); do
    redis-cli -p "$(cat "$DIR/redis.port")" ping >/dev/null 2>&1 || break
    sleep 0.05
  done
  rm -f "$DIR/redis.pid"
}

pgBaslatDene() {
  # A throw-away database skips the flushes; a lasting one keeps them.
  ESITLE="-c fsync=off"
  [ "${DEPOLAR_KALICI:-0}" = 1 ] && ESITLE=""
  pgKullanici "$PGBIN/pg_ctl" -D "$DIR/pg" -l "$DIR/pg/sunucu.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $(cat "$DIR/pg.port") -c unix_socket_directories=$DIR/pgsoket $ESITLE -c max_connections=200" \
    start >/dev/null
}

pgBaslat() {
  pgBaslatDene || { cat "$DIR/pg/sunucu.log" >&2; exit 1; }
}

pgDurdur() {
  if [ -f "$DIR/pg/postmaster.pid" ]; then
    pgKullanici "$PGBIN/pg_ctl" -D "$DIR/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

case "$EYLEM" in
baslat)
  [ "${DEPOLAR_KALICI:-0}" = 1 ] || rm -rf "$DIR"
  mkdir -p "$DIR"
  if ! command -v redis-server >/dev/null 2>&1 || [ ! -x "$PGBIN/initdb" ]; then
    if [ "$(id -u)" != 0 ]; then
      echo "Redis or PostgreSQL 15 is not installed and this is not root (apt-get install redis-server postgresql)" \
        >"$DIR/adresler.neden"
      echo "depolar: $(cat "$DIR/adresler.neden"); the shared-store tests skip"
      exit 0
    fi
    echo "depolar: redis-server or PostgreSQL 15 missing (tools/gerekenler.sh installs them)" >&2
    exit 1
  fi
  chmod 755 "$DIR"
  bosPort >"$DIR/redis.port"
  redisBaslat
  mkdir -p "$DIR/pg" "$DIR/pgsoket"
  [ "$(id -u)" = 0 ] && chown postgres:postgres "$DIR/pg" "$DIR/pgsoket"
  if [ ! -f "$DIR/pg/PG_VERSION" ]; then
    pgKullanici "$PGBIN/initdb" -D "$DIR/pg" -A trust -U postgres --no-sync >"$DIR/initdb.log" 2>&1 ||
      { cat "$DIR/initdb.log" >&2; exit 1; }
  fi
  # A free port may be taken by another program between the pick and the bind (the machine's own
  # outgoing connections draw from the same range): then another port, a few times.
  for deneme in 1 2 3 4 5; do
    bosPort >"$DIR/pg.port"
    pgBaslatDene && break
    if [ "$deneme" = 5 ]; then
      cat "$DIR/pg/sunucu.log" >&2
      exit 1
    fi
    echo "depolar: PostgreSQL could not start on port $(cat "$DIR/pg.port"); trying another" >&2
  done
  RPORT=$(cat "$DIR/redis.port")
  PPORT=$(cat "$DIR/pg.port")
  printf 'redis://127.0.0.1:%s\npostgresql://postgres@127.0.0.1:%s/postgres\n' "$RPORT" "$PPORT" >"$DIR/adresler"
  echo "depolar: Redis on 127.0.0.1:$RPORT, PostgreSQL on 127.0.0.1:$PPORT ($DIR)"
  ;;
durdur)
  [ -d "$DIR" ] || exit 0
  pgDurdur
  redisDurdur
  [ "${DEPOLAR_KALICI:-0}" = 1 ] || rm -rf "$DIR"
  ;;
redis-durdur) redisDurdur ;;
redis-baslat) redisBaslat ;;
pg-durdur) pgDurdur ;;
pg-baslat) pgBaslat ;;
*)
  echo "usage: $0 baslat|durdur DIR" >&2
  exit 2
  ;;
esac
