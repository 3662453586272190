#!/bin/sh
# Builds the page and the launcher, then starts the game in an app window (Chromium, Chrome or Edge).
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler oyna
npm run --silent build
cmake -S . -B build/cmake-oyna -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/cmake-oyna --target zirpa -j2 >/dev/null
exec build/cmake-oyna/launcher/zirpa
