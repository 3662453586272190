#!/bin/bash
# The real POSIX launcher: stand-in browsers on PATH record what they are started with.
# Usage: posix_test.sh <zirpa> <page>
set -u
zirpa=$(realpath "$1")
sayfa=$(realpath "$2")
for f in "$zirpa" "$sayfa"; do
  [ -f "$f" ] || { echo "FAIL: $f is missing (build first)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kontrol.sh"

# A stand-in: writes its arguments one a line to $ZIRPA_KAYIT, then renames it so a reader sees all or nothing.
sahte() {
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" > "$ZIRPA_KAYIT.yeni" && exec /bin/mv "$ZIRPA_KAYIT.yeni" "$ZIRPA_KAYIT"\n' >"$1"
  chmod 755 "$1"
}

bekle() {  # waits up to 10 s for the record
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# runs the launcher with a clean environment: calis <record> <PATH> [VAR=value...]
calis() {
  local kayit=$1 path=$2
  shift 2
  rm -f "$kayit"
  (cd "$tmp" && env -i ZIRPA_KAYIT="$kayit" PATH="$path" "$@" "$zirpa")
}

veri="$tmp/Veri Klasörü"
hedef="$veri/Zirpa"
adres="file://$hedef/zirpa.html"

# 1. The first browser on PATH gets the five switches; the page replaces an earlier, longer copy in full.
sahte "$tmp/bin/microsoft-edge"
sahte "$tmp/bin/chromium"
mkdir -p "$hedef"
head -c 2000000 /dev/zero | tr '\0' x >"$hedef/zirpa.html"
calis "$tmp/kayit1" "$tmp/bin" XDG_DATA_HOME="$veri" HOME="$tmp/ev"
kontrol "exit status 0 with a browser" [ $? -eq 0 ]
kontrol "the browser was started" bekle "$tmp/kayit1"
printf '%s\n' "$tmp/bin/microsoft-edge" "--app=$adres" --start-fullscreen "--user-data-dir=$hedef/profil" \
  --no-first-run --autoplay-policy=no-user-gesture-required >"$tmp/beklenen1"
kontrol "the five arguments arrive intact" cmp -s "$tmp/kayit1" "$tmp/beklenen1"
kontrol "the deployed page equals the build's page" cmp -s "$sayfa" "$hedef/zirpa.html"
kontrol "no temporary file is left" [ "$(ls "$hedef")" = zirpa.html ]
kontrol "page mode 0644" [ "$(stat -c %a "$hedef/zirpa.html")" = 644 ]

# 2. A folder named like an earlier candidate is skipped; a later browser starts.
mkdir -p "$tmp/bin2/microsoft-edge"
sahte "$tmp/bin2/google-chrome-stable"
calis "$tmp/kayit2" "$tmp/bin2" XDG_DATA_HOME="$veri"
kontrol "exit status 0 past a folder" [ $? -eq 0 ]
kontrol "the later browser was started" bekle "$tmp/kayit2"
kontrol "it was google-chrome-stable" [ "$(head -n1 "$tmp/kayit2")" = "$tmp/bin2/google-chrome-stable" ]

# 3. No browser: the URL goes to xdg-open; no XDG_DATA_HOME: the page goes under HOME.
sahte "$tmp/bin3/xdg-open"
calis "$tmp/kayit3" "$tmp/bin3" HOME="$tmp/ev ö"
kontrol "exit status 0 with the fallback" [ $? -eq 0 ]
kontrol "the fallback was started" bekle "$tmp/kayit3"
printf '%s\n' "$tmp/bin3/xdg-open" "file://$tmp/ev ö/.local/share/Zirpa/zirpa.html" >"$tmp/beklenen3"
kontrol "the fallback gets the URL alone" cmp -s "$tmp/kayit3" "$tmp/beklenen3"
kontrol "the page is under HOME" cmp -s "$sayfa" "$tmp/ev ö/.local/share/Zirpa/zirpa.html"

# 4. Programs reachable only through relative PATH entries are never started; nothing at all still ends with 0.
mkdir -p "$tmp/bos"
sahte "$tmp/bin/xdg-open"
calis "$tmp/kayit4" "bin:.:$tmp/bos" XDG_DATA_HOME="$veri"
kontrol "exit status 0 with nothing to start" [ $? -eq 0 ]
sleep 0.5
kontrol "nothing relative to the current folder was started" [ ! -e "$tmp/kayit4" ]

# 5. No HOME, no XDG_DATA_HOME: the temporary folder.
calis "$tmp/kayit5" "$tmp/bos" TMPDIR="$tmp/gecici"
kontrol "exit status 0 in the temporary folder" [ $? -eq 0 ]
kontrol "the page is in TMPDIR/Zirpa" cmp -s "$sayfa" "$tmp/gecici/Zirpa/zirpa.html"

# 6. A data folder with "#", "%" and "?": the address encodes exactly those (the space and the letter stay),
#    and read as a browser would, it leads to the deployed page.
yoluCoz() {  # an unencoded "#" or "?" ends the path, then each %XX is decoded
  local y=${1#file://}
  y=${y%%[#?]*}
  printf '%b' "${y//%/\\x}"
}
ozel="$tmp/Veri #1 %41 ne? ö"
calis "$tmp/kayit6" "$tmp/bin" XDG_DATA_HOME="$ozel"
kontrol "exit status 0 with # % ? in the folder" [ $? -eq 0 ]
kontrol "the browser was started for that folder" bekle "$tmp/kayit6"
adres6=$(sed -n 2p "$tmp/kayit6")
kontrol "the address has # % ? encoded" [ "$adres6" = "--app=file://$tmp/Veri %231 %2541 ne%3F ö/Zirpa/zirpa.html" ]
kontrol "the profile folder is the plain path" [ "$(sed -n 4p "$tmp/kayit6")" = "--user-data-dir=$ozel/Zirpa/profil" ]
kontrol "the address leads to the deployed page" cmp -s "$sayfa" "$(yoluCoz "${adres6#--app=}")"

echo "launcher_posix: $gecen passed, $kalan failed"
[ "$kalan" -eq 0 ]
