# Sourced by the launcher's shell tests: named checks, counted, with one summary line at the end.
gecen=0
kalan=0
kontrol() {  # kontrol <name> <condition...>
  local ad=$1
  shift
  if "$@"; then
    gecen=$((gecen + 1))
  else
    kalan=$((kalan + 1))
    echo "FAIL: $ad" >&2
  fi
}
