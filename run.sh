#!/usr/bin/env bash
# The demo: the host stand-in under Wine with the plug-in loaded, signed in and joined to
# the paint channel. With a display the window stays up until it is closed; without one
# it runs under Xvfb and writes a screenshot whose path it prints.
#
# ./run.sh --together: an IRC server on this machine (InspIRCd on loopback, with the flood
# limits of a public network) and two participants, alice and bob, side by side, who draw
# together; one screenshot shows both windows.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
together=0
[ "${1:-}" = "--together" ] && together=1
scripts/install-deps.sh windows
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" >/dev/null
mkdir -p out
stay=()
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  stay=(--stay)
fi
if [ "$together" -eq 1 ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j "$(nproc)" --target pictavo-relay >/dev/null
  shot="$PWD/out/pictavo-together.png"
  rm -f "$shot"
  scripts/with-wine.sh "$PWD/build/win32/wineprefix" tests/e2e/together/run-together.sh \
    --testhost build/win32/tools/testhost.exe --plugin "$PWD/build/win32/Pictavo.dll.plplug" \
    --relay "$PWD/build/native/tools/pictavo-relay" --scenario tests/e2e/together/demo --flood demo \
    --out "$PWD/out/together" -- --screenshot "$shot" "${stay[@]}"
  if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
  exit 0
fi
shot="$PWD/out/pictavo-demo.png"
rm -f "$shot"
args=(build/win32/tools/testhost.exe --plugin "$PWD/build/win32/Pictavo.dll.plplug"
      --script "$PWD/tests/e2e/demo.script" --screenshot "$shot")
scripts/with-wine.sh "$PWD/build/win32/wineprefix" scripts/wine-run.sh "${args[@]}" "${stay[@]}"
if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
