#!/bin/sh
# The C++ stages of the test command: the launcher and the server built and tested, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the server under ThreadSanitizer.
# tools/test.sh runs it beside the page's tests.
set -e
cd "$(dirname "$0")/.."
asama() { echo "== $1 ($(date +%T))"; }
# Compilers on half the cores, at least two: the browser tests have the other half.
IS=$(( $(nproc) / 2 )); [ "$IS" -ge 2 ] || IS=2
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
ONBELLEK=""
command -v ccache >/dev/null 2>&1 && ONBELLEK="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"

asama "C++ build and tests"
cmake -S . -B build/cmake -DCMAKE_BUILD_TYPE=Debug -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK >/dev/null
cmake --build build/cmake -j$IS
ctest --test-dir build/cmake --output-on-failure -j2

asama "C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/cmake-asan -DCMAKE_BUILD_TYPE=Debug -DZIRPA_SANITIZE=ON -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK >/dev/null
# Only what runs here: the Windows programs run under Wine above, the fuzz target is sanitized in
# both builds and the load generator is for the benchmark.
cmake --build build/cmake-asan -j$IS --target zirpa zirpa_baslatici_test zirpa-sunucu zirpa_sunucu_test \
  zirpa_sunucu_http_test zirpa_sunucu_kume_test zirpa_sunucu_paralel_test
ctest --test-dir build/cmake-asan --output-on-failure -j2 -E 'launcher_wine|launcher_exe|fuzz'

asama "server tests under ThreadSanitizer"
# Asio recycles handler memory behind fences the sanitizer does not model (-Wno-tsan); any race fails.
cmake -S . -B build/cmake-tsan -DCMAKE_BUILD_TYPE=Debug -DZIRPA_WARNINGS_AS_ERRORS=ON $ONBELLEK \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -O1 -Wno-tsan" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build/cmake-tsan -j$IS --target zirpa_sunucu_test zirpa_sunucu_http_test zirpa_sunucu_paralel_test
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/cmake-tsan --output-on-failure -j2 -R '^sunucu[.]' -E fuzz
