#!/bin/sh
# The browser's online test once against a cluster: two servers on a throw-away Redis and PostgreSQL
# behind HAProxy, through which the pages play. Needs the page and the server built (tools/test.sh).
set -eu
cd "$(dirname "$0")/../.."
DEPOLAR=$(mktemp -d "${TMPDIR:-/tmp}/zirpa-kume-e2e.XXXXXX")
chmod 755 "$DEPOLAR"  # PostgreSQL runs as its own user below it
trap 'server/tests/depolar.sh durdur "$DEPOLAR/depolar"; rm -rf "$DEPOLAR"' EXIT INT TERM
server/tests/depolar.sh baslat "$DEPOLAR/depolar"
if [ ! -f "$DEPOLAR/depolar/adresler" ]; then
  echo "kume-e2e: skipped: $(cat "$DEPOLAR/depolar/adresler.neden")"
  exit 0
fi
ZIRPA_REDIS=$(sed -n 1p "$DEPOLAR/depolar/adresler")
ZIRPA_POSTGRES=$(sed -n 2p "$DEPOLAR/depolar/adresler")
ZIRPA_SUNUCU_PROGRAMI="$(pwd)/build/cmake/server/zirpa-sunucu"
ZIRPA_SUNUCU="$(pwd)/server/tests/kume-sunucu.sh"
ZIRPA_KUME_GUNLUK="$DEPOLAR"
export ZIRPA_REDIS ZIRPA_POSTGRES ZIRPA_SUNUCU_PROGRAMI ZIRPA_SUNUCU ZIRPA_KUME_GUNLUK
node --test tests/e2e/online-oyun.test.js || { tail -n 30 "$DEPOLAR"/sunucu*.log >&2; exit 1; }
