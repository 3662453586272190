#!/bin/sh
# Builds the page and the game server, then runs the server: open the address it prints to play online.
# Arguments go to the server, e.g. `server/oyna.sh --host 0.0.0.0` to let the LAN play.
#   server/oyna.sh --cluster N [options]   N servers on Redis and PostgreSQL behind HAProxy (kume.sh
#   options, e.g. --port, --host); with ZIRPA_REDIS and ZIRPA_POSTGRES set it uses those stores,
#   otherwise it starts its own on loopback, PostgreSQL's data kept in build/kume.
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler oyna
npm run --silent build
cmake -S . -B build/cmake-oyna -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/cmake-oyna --target zirpa-sunucu -j2 >/dev/null
if [ "${1:-}" != --cluster ]; then
  exec build/cmake-oyna/server/zirpa-sunucu --db build/zirpa-sunucu.db --page build/zirpa.html "$@"
fi
N="${2:?usage: server/oyna.sh --cluster N [kume.sh options]}"
shift 2
export ZIRPA_SUNUCU_PROGRAMI="$(pwd)/build/cmake-oyna/server/zirpa-sunucu"
if [ -n "${ZIRPA_REDIS:-}" ] && [ -n "${ZIRPA_POSTGRES:-}" ]; then
  exec server/kume.sh --servers "$N" --port 8787 --page build/zirpa.html "$@"
fi
DEPOLAR="$(pwd)/build/kume"
export DEPOLAR_KALICI=1
server/tests/depolar.sh baslat "$DEPOLAR"
trap 'server/tests/depolar.sh durdur "$DEPOLAR"' EXIT INT TERM
ZIRPA_REDIS=$(sed -n 1p "$DEPOLAR/adresler")
ZIRPA_POSTGRES=$(sed -n 2p "$DEPOLAR/adresler")
export ZIRPA_REDIS ZIRPA_POSTGRES
server/kume.sh --servers "$N" --port 8787 --page build/zirpa.html "$@" || true
