#!/bin/sh
# Runs every test: page build, C++ (launcher, server, under Wine too), unit and end-to-end tests.
# The C++ stages run beside the page's tests: the browser tests leave the CPU idle while they wait
# on the page, and the compilers fill that time (tools/test-cpp.sh). Their output follows when both are done.
set -e
cd "$(dirname "$0")/.."
. tools/gerekenler.sh
gerekenler test

# Each stage says when it began, so a slow run shows where its time went.
asama() { echo "== $1 ($(date +%T))"; }
# The three C++ builds go through ccache: a clone's second run, or another clone of the same
# sources, compiles only what changed. Paths are taken relative to the clone, so any clone hits.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
ONBELLEK=""
command -v ccache >/dev/null 2>&1 && ONBELLEK="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"

asama "page build"
npm run --silent build

# The online browser tests play against the game server: it is built before they start.
asama "the game server program"
cmake -S . -B build/cmake -DCMAKE_BUILD_TYPE=Debug -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK >/dev/null
cmake --build build/cmake -j"$(nproc)" --target zirpa-sunucu >/dev/null

CPP_GUNLUK=build/test-cpp.log
asama "C++ stages started beside the page's tests (their output: $CPP_GUNLUK, shown at the end)"
# In a process group of their own, so that a failing stage here stops them all with the run.
setsid tools/test-cpp.sh >"$CPP_GUNLUK" 2>&1 &
CPP=$!
trap 'kill -- -$CPP 2>/dev/null || true' EXIT

asama "unit tests"
node --test --test-concurrency=2 tests/unit/*.test.js

asama "end-to-end tests (Chromium)"
# Two files at a time, each with its own browser, the longest first; the ten slowest tests and each
# file's time are listed at the end.
node tools/e2e-testleri.js

asama "online test against two servers behind HAProxy on Redis and PostgreSQL"
server/tests/kume-e2e.sh

asama "waiting for the C++ stages"
CPP_SONUC=0
wait $CPP || CPP_SONUC=$?
trap - EXIT
cat "$CPP_GUNLUK"
if [ "$CPP_SONUC" != 0 ]; then
  echo "== the C++ stages failed (exit status $CPP_SONUC)"
  exit 1
fi
echo "== all tests passed ($(date +%T))"
