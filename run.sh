#!/usr/bin/env bash
# The demo: the host stand-in under Wine with the plug-in loaded, signed in and joined to
# the paint channel, with a private conversation waiting. With a display (or --stay) the
# window stays up until it is closed; without one it runs under Xvfb and writes a
# screenshot whose path it prints.
#
# ./run.sh --together: an IRC server on this machine (InspIRCd on loopback, with the flood
# limits of a public network) and two participants, alice and bob, side by side, who draw
# together; one screenshot shows both windows.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
together=0
stay=0
for arg in "$@"; do
  case "$arg" in
    --together) together=1 ;;
    --stay) stay=1 ;;
    *) echo "usage: ./run.sh [--together] [--stay]" >&2; exit 2 ;;
  esac
done
if [ "$stay" = 1 ] || { [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; }; then
  stay_args=(--stay)
else
  stay_args=()
fi
scripts/install-deps.sh windows
# Quiet unless the build fails; then its output, compiler errors among it, is shown.
scripts/quietly.sh cmake --preset win32
scripts/quietly.sh cmake --build --preset win32 -j "$(nproc)"
mkdir -p out
if [ "$together" -eq 1 ]; then
  scripts/quietly.sh cmake --preset native
  scripts/quietly.sh cmake --build --preset native -j "$(nproc)" --target pictavo-relay
  shot="$PWD/out/pictavo-together.png"
  rm -f "$shot"
  scripts/with-wine.sh "$PWD/build/win32/wineprefix" tests/e2e/together/run-together.sh \
    --testhost build/win32/tools/testhost.exe --plugin "$PWD/build/win32/Pictavo.dll.plplug" \
    --relay "$PWD/build/native/tools/pictavo-relay" --scenario tests/e2e/together/demo --flood demo \
    --out "$PWD/out/together" -- --screenshot "$shot" "${stay_args[@]}"
  if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
  exit 0
fi
shot="$PWD/out/pictavo-demo.png"
rm -f "$shot"
args=(build/win32/tools/testhost.exe --plugin "$PWD/build/win32/Pictavo.dll.plplug"
      --script "$PWD/tests/e2e/demo.script" --screenshot "$shot" "${stay_args[@]}")
scripts/with-wine.sh "$PWD/build/win32/wineprefix" scripts/wine-run.sh "${args[@]}"
if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
