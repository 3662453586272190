#!/bin/bash
# What zirpa.exe is made of: a 64-bit GUI program, only Windows' own DLLs, the icon group IDI_ICON1.
# Usage: exe_test.sh <objdump> <windres> <zirpa.exe>
set -u
objdump=$1
windres=$2
exe=$3
source "$(dirname "${BASH_SOURCE[0]}")/kontrol.sh"
basliklar=$("$objdump" -p "$exe")
kontrol "64-bit" grep -q 'file format pei-x86-64' <<<"$basliklar"
kontrol "GUI subsystem, no console" grep -qE 'Subsystem[[:space:]]+00000002' <<<"$basliklar"
dll=$(sed -n 's/.*DLL Name: //p' <<<"$basliklar" | tr 'A-Z' 'a-z' | sort -u)
yabanci=$(grep -vxE 'kernel32\.dll|msvcrt\.dll|user32\.dll|advapi32\.dll|shell32\.dll' <<<"$dll")
kontrol "no DLLs beyond Windows' own (found: $(echo $dll))" [ -z "$yabanci" ]
kaynak=$("$windres" -i "$exe" -O rc)
kontrol "five icon images" [ "$(grep -c 'RT_ICON \*/' <<<"$kaynak")" -eq 5 ]
kontrol "the icon group IDI_ICON1" grep -q '^"IDI_ICON1" 14 /\* RT_GROUP_ICON \*/' <<<"$kaynak"
echo "launcher_exe: $gecen passed, $kalan failed"
[ "$kalan" -eq 0 ]
