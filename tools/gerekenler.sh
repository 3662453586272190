#!/bin/sh
# Makes sure this machine has what building and testing Zirpa needs.
# As root on Debian it installs the missing packages; otherwise it stops with one line naming them.
# Usage: . tools/gerekenler.sh; gerekenler oyna|test

gerekenler() {
  amac="$1"
  paketler="nodejs npm chromium cmake g++ make pkg-config"
  if [ "$amac" = test ]; then
    paketler="$paketler googletest libgtest-dev mingw-w64 wine wine64 xvfb xauth libboost-dev nlohmann-json3-dev libsqlite3-dev libssl-dev clang libclang-rt-14-dev ccache"
    paketler="$paketler libicu-dev libhiredis-dev libpq-dev redis-server postgresql haproxy"
  else
    paketler="$paketler libboost-dev nlohmann-json3-dev libsqlite3-dev libssl-dev googletest libgtest-dev"
    paketler="$paketler libicu-dev libhiredis-dev libpq-dev redis-server postgresql haproxy"
  fi
  eksik=""
  for p in $paketler; do
    # nodejs from another source still counts when node and npm run.
    case "$p" in
      nodejs) command -v node >/dev/null 2>&1 && continue ;;
      npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik="$eksik $p"
  done
  if [ -n "$eksik" ]; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
      echo "zirpa: installing Debian packages:$eksik"
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends $eksik >/dev/null ||
        { echo "zirpa: could not install:$eksik" >&2; exit 1; }
    else
      echo "zirpa: missing Debian packages:$eksik (run as root, or: sudo apt-get install$eksik)" >&2
      exit 1
    fi
  fi
  surum=$(node -p 'process.versions.node.split(".")[0]')
  if [ "$surum" -lt 18 ]; then
    echo "zirpa: Node.js 18 or newer is needed, found $(node --version)" >&2
    exit 1
  fi
  # npm packages from the lock file, reinstalled only when the lock file changed.
  if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.zirpa-lock; then
    npm ci --no-audit --no-fund --loglevel=error || { echo "zirpa: npm ci failed" >&2; exit 1; }
    cp package-lock.json node_modules/.zirpa-lock
  fi
}
