#!/usr/bin/env bash
# Prepares the Wine prefix the 32-bit tests run in: fonts Debian's Wine does not find,
# font replacements for the names the plug-in uses, and no window manager delays.
# Idempotent: a prepared prefix is left as it is.
set -euo pipefail
prefix="$1"
stamp="$prefix/.pictavo-prefix-v1"
[ -f "$stamp" ] && exit 0
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
reg="$(mktemp --suffix=.reg)"
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Comic Sans MS"="Comic Neue"
"Garamond"="EB Garamond"
"Microsoft Sans Serif"="Tahoma"
"MS Sans Serif"="Tahoma"
"Trebuchet MS"="DejaVu Sans"
"Verdana"="DejaVu Sans"
REG
wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
rm -f "$reg"
wineserver -w
touch "$stamp"
