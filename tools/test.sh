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

echo "== C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/cmake-asan -DCMAKE_BUILD_TYPE=Debug -DZIRPA_SANITIZE=ON -DZIRPA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/cmake-asan -j2
# The Windows programs run under Wine above; the fuzz target is sanitized in both builds.
ctest --test-dir build/cmake-asan --output-on-failure -j2 -E 'launcher_wine|launcher_exe|fuzz'

echo "== unit tests"
node --test tests/unit/*.test.js

echo "== end-to-end tests (Chromium)"
node --test tests/e2e/*.test.js
echo "== all tests passed"
