#!/bin/sh
# Builds the page and the game server, then runs the server: open the address it prints to play online.
# Arguments go to the server, e.g. `server/oyna.sh --host 0.0.0.0` to let the LAN play.
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler oyna
npm run --silent build
cmake -S . -B build/cmake-oyna -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/cmake-oyna --target zirpa-sunucu -j2 >/dev/null
exec build/cmake-oyna/server/zirpa-sunucu --db build/zirpa-sunucu.db --page build/zirpa.html "$@"
