#!/bin/sh
# Runs every test: page build, C++ (launcher, server, under Wine too), unit and end-to-end tests.
# The C++ stages run beside the page's tests: the browser tests leave the CPU idle while they wait
# on the page, and the compilers fill that time. Their output follows when both are done.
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
cmake --build build/cmake -j2 --target zirpa-sunucu >/dev/null

cpp_asamalari() {
  asama "C++ build and tests"
  cmake --build build/cmake -j2
  ctest --test-dir build/cmake --output-on-failure -j2

  asama "C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build/cmake-asan -DCMAKE_BUILD_TYPE=Debug -DZIRPA_SANITIZE=ON -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK >/dev/null
  cmake --build build/cmake-asan -j2
  # The Windows programs run under Wine above; the fuzz target is sanitized in both builds.
  ctest --test-dir build/cmake-asan --output-on-failure -j2 -E 'launcher_wine|launcher_exe|fuzz'

  asama "server tests under ThreadSanitizer"
  # Asio recycles handler memory behind fences the sanitizer does not model (-Wno-tsan); any race fails.
  cmake -S . -B build/cmake-tsan -DCMAKE_BUILD_TYPE=Debug -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK \
    "-DCMAKE_CXX_FLAGS=-fsanitize=thread -O1 -Wno-tsan" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
  cmake --build build/cmake-tsan -j2 --target zirpa_sunucu_test zirpa_sunucu_http_test zirpa_sunucu_paralel_test
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/cmake-tsan --output-on-failure -j2 -R '^sunucu[.]' -E fuzz
}

CPP_GUNLUK=build/test-cpp.log
asama "C++ stages started beside the page's tests (their output: $CPP_GUNLUK, shown at the end)"
( set -e; cpp_asamalari ) >"$CPP_GUNLUK" 2>&1 &
CPP=$!
# A failing stage here stops the run: the C++ stages stop with it.
trap 'kill $CPP 2>/dev/null || true' EXIT

asama "unit tests"
node --test --test-concurrency=2 tests/unit/*.test.js

asama "end-to-end tests (Chromium)"
# Two files at a time, each with its own browser; the ten slowest tests are listed at the end.
node --test --test-concurrency="${ZIRPA_E2E_ES:-2}" \
  --test-reporter=spec --test-reporter-destination=stdout \
  --test-reporter=./tools/yavas-testler.js --test-reporter-destination=stdout \
  tests/e2e/*.test.js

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
