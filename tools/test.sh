#!/bin/sh
# Runs every test: page build, C++ (launcher, server, under Wine too), unit and end-to-end tests.
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler test

echo "== page build"
npm run --silent build

echo "== C++ build and tests"
cmake -S . -B build/cmake -DCMAKE_BUILD_TYPE=Debug -DZIRPA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/cmake -j2
ctest --test-dir build/cmake --output-on-failure -j2

echo "== unit tests"
node --test tests/unit/*.test.js

echo "== end-to-end tests (Chromium)"
node --test tests/e2e/*.test.js
echo "== all tests passed"
