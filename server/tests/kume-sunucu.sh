#!/bin/sh
# Stands in for the server program in the browser's online test: the same options and the same
# "listening on" line, but two servers on the shared Redis and PostgreSQL (ZIRPA_REDIS,
# ZIRPA_POSTGRES) behind HAProxy, which listens on the port asked for. --db is left to PostgreSQL.
set -eu
PORT=0
SAYFA=""
set -- "$@" --son--
while [ "$1" != --son-- ]; do
  case "$1" in
  --port) PORT="$2"; shift 2 ;;
  --page) SAYFA="$2"; shift 2 ;;
  --db | --host) shift 2 ;;
  *) set -- "$@" "$1"; shift ;;
  esac
done
shift
GUNLUK="${ZIRPA_KUME_GUNLUK:-${TMPDIR:-/tmp}}"
exec "$(dirname "$0")/../kume.sh" --servers 2 --port "$PORT" ${SAYFA:+--page "$SAYFA"} --logs "$GUNLUK" -- "$@"
