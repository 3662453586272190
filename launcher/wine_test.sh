#!/bin/bash
# The real Windows launcher under Wine, for a user whose name has a space and a non-ASCII letter.
# Stand-in browsers at the candidate paths record how they were started (kayit.txt beside them).
# Usage: wine_test.sh <wine> <zirpa.exe> <sahte_tarayici.exe> <page> <prefix>
set -u
wine=$1
zirpa=$(realpath "$2")
sahte=$(realpath "$3")
sayfa=$(realpath "$4")
mkdir -p "$5" && export WINEPREFIX=$(realpath "$5")
export USER='Zoë Test' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
unset DISPLAY WAYLAND_DISPLAY
wineserver="$(dirname "$(command -v "$wine")")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver
for f in "$zirpa" "$sahte" "$sayfa"; do
  [ -f "$f" ] || { echo "FAIL: $f is missing (build first)" >&2; exit 1; }
done
basla=$(date +%s)

source "$(dirname "${BASH_SOURCE[0]}")/kontrol.sh"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix $WINEPREFIX (once)"
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w
fi
c="$WINEPREFIX/drive_c"
yerel="$c/users/$USER/AppData/Local"
if [ ! -d "$yerel" ]; then
  echo "FAIL: the prefix has no $yerel (made with another USER?); remove $WINEPREFIX" >&2
  exit 1
fi

# One wine server for the whole run; stopped on the way out.
"$wineserver" -p
trap '"$wineserver" -k >/dev/null 2>&1' EXIT

aday=(
  "$c/Program Files (x86)/Microsoft/Edge/Application/msedge.exe"
  "$c/Program Files/Microsoft/Edge/Application/msedge.exe"
  "$c/Program Files/Google/Chrome/Application/chrome.exe"
  "$c/Program Files (x86)/Google/Chrome/Application/chrome.exe"
  "$yerel/Google/Chrome/Application/chrome.exe"
)
aday_win=(
  'C:\Program Files (x86)\Microsoft\Edge\Application\msedge.exe'
  'C:\Program Files\Microsoft\Edge\Application\msedge.exe'
  'C:\Program Files\Google\Chrome\Application\chrome.exe'
  'C:\Program Files (x86)\Google\Chrome\Application\chrome.exe'
  'C:\users\Zoë Test\AppData\Local\Google\Chrome\Application\chrome.exe'
)
temizle() {
  rm -rf "$c/Program Files (x86)/Microsoft/Edge" "$c/Program Files/Microsoft/Edge" "$c/Program Files/Google/Chrome" \
    "$c/Program Files (x86)/Google/Chrome" "$yerel/Google/Chrome"
}
yerlestir() {  # yerlestir <path>: a stand-in browser there
  mkdir -p "$(dirname "$1")"
  cp "$sahte" "$1"
}
kayit() { echo "$(dirname "$1")/kayit.txt"; }
bekle() {  # waits up to 20 s for a record
  for _ in $(seq 200); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
calis() { "$wine" "$zirpa" >/dev/null 2>&1; }

hedef="$yerel/Zirpa"
adres='file:///C:/users/Zoë Test/AppData/Local/Zirpa/zirpa.html'
profil='C:\users\Zoë Test\AppData\Local\Zirpa\profil'

# 1. Every browser present: Edge under ProgramFiles(x86) wins, hidden, with the five switches intact;
#    an earlier, longer page is replaced in full.
temizle
for a in "${aday[@]}"; do yerlestir "$a"; done
mkdir -p "$hedef"
head -c 2000000 /dev/zero | tr '\0' x >"$hedef/zirpa.html"
calis
kontrol "exit status 0 with a browser" [ $? -eq 0 ]
kontrol "Edge (x86) was started" bekle "$(kayit "${aday[0]}")"
printf '%s\n' "gosterim 1 0" "${aday_win[0]}" "--app=$adres" --start-fullscreen "--user-data-dir=$profil" \
  --no-first-run --autoplay-policy=no-user-gesture-required >"$c/beklenen.txt"
kontrol "hidden start, the five arguments arrive intact" cmp "$(kayit "${aday[0]}")" "$c/beklenen.txt"
sleep 0.5
for i in 1 2 3 4; do kontrol "candidate $((i + 1)) was not started" [ ! -e "$(kayit "${aday[$i]}")" ]; done
kontrol "the deployed page equals the build's page" cmp -s "$sayfa" "$hedef/zirpa.html"
kontrol "no temporary file is left" [ "$(ls "$hedef")" = zirpa.html ]

# 2. A folder where Edge (x86) should be is skipped; Chrome under ProgramFiles starts.
temizle
mkdir -p "${aday[0]}"
yerlestir "${aday[2]}"
calis
kontrol "exit status 0 past a folder" [ $? -eq 0 ]
kontrol "Chrome was started" bekle "$(kayit "${aday[2]}")"
kontrol "it got the page URL" grep -qxF -- "--app=$adres" "$(kayit "${aday[2]}")"

# 3. No browser: the shell's URL handler, rundll32 from the system folder, gets the page URL.
#    What the handler does with it is Wine's business; the process trace shows what we started.
temizle
rm -f "$hedef/zirpa.html"
WINEDEBUG=+process "$wine" "$zirpa" >/dev/null 2>"$c/iz.txt"
kontrol "exit status 0 with the fallback" [ $? -eq 0 ]
kontrol "the page was deployed" cmp -s "$sayfa" "$hedef/zirpa.html"
# Wine's trace writes non-ASCII letters as \xxxx.
kontrol "rundll32 got url.dll,FileProtocolHandler and the page URL" grep -qF \
  'app L"C:\\windows\\system32\\rundll32.exe" cmdline L"\"C:\\windows\\system32\\rundll32.exe\" url.dll,FileProtocolHandler \"file:///C:/users/Zo\00eb Test/AppData/Local/Zirpa/zirpa.html\""' \
  "$c/iz.txt"

# 4. A LOCALAPPDATA with "#" and "%" (Windows names cannot hold "?"): the address encodes them, and read
#    as a browser would, it leads to the deployed page. Wine sets LOCALAPPDATA from the prefix for the
#    first process, so cmd sets it for the launcher.
yoluCoz() {  # file:///C:/... to the file in the prefix: an unencoded "#" or "?" ends the path, %XX decoded
  local y=${1#file:///C:}
  y=${y%%[#?]*}
  printf '%s%b' "$c" "${y//%/\\x}"
}
ozel="$c/users/$USER/Yerel #1 %41"
ozel_win='C:\users\Zoë Test\Yerel #1 %41'
temizle
rm -rf "$ozel"
yerlestir "${aday[0]}"
"$wine" cmd /c set "LOCALAPPDATA=$ozel_win" '&&' "Z:${zirpa//\//\\}" >/dev/null 2>&1
kontrol "exit status 0 with # and % in LOCALAPPDATA" [ $? -eq 0 ]
kontrol "Edge (x86) was started for that folder" bekle "$(kayit "${aday[0]}")"
adres4=$(sed -n 3p "$(kayit "${aday[0]}")")
kontrol "the address has # and % encoded" \
  [ "$adres4" = '--app=file:///C:/users/Zoë Test/Yerel %231 %2541/Zirpa/zirpa.html' ]
kontrol "the profile folder is the plain path" \
  grep -qxF -- "--user-data-dir=$ozel_win\\Zirpa\\profil" "$(kayit "${aday[0]}")"
kontrol "the address leads to the deployed page" cmp -s "$sayfa" "$(yoluCoz "${adres4#--app=}")"

temizle
rm -rf "$ozel"
rm -f "$c/beklenen.txt" "$c/iz.txt"

echo "launcher_wine: $gecen passed, $kalan failed ($(($(date +%s) - basla)) s)"
[ "$kalan" -eq 0 ]
