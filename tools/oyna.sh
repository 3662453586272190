#!/bin/sh
# Builds the page and the launcher, then starts the game in an app window (Chromium, Chrome or Edge).
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler oyna
npm run --silent build
cmake -S . -B build/cmake -DCMAKE_BUILD_TYPE=Release -DZIRPA_WINDOWS=OFF >/dev/null
cmake --build build/cmake --target zirpa -j2 >/dev/null
exec build/cmake/launcher/zirpa
