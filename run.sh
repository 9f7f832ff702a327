#!/usr/bin/env bash
# The demo: the host stand-in under Wine with the plug-in loaded, signed in and joined to
# the paint channel, with a private conversation waiting. With a display (or --stay) the
# window stays up until it is closed; without one it runs under Xvfb and writes a
# screenshot whose path it prints.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh windows
# Quiet unless the build fails; then its output, compiler errors among it, is shown.
scripts/quietly.sh cmake --preset win32
scripts/quietly.sh cmake --build --preset win32 -j "$(nproc)"
mkdir -p out
shot="$PWD/out/pictavo-demo.png"
rm -f "$shot"
args=(build/win32/tools/testhost.exe --plugin "$PWD/build/win32/Pictavo.dll.plplug"
      --script "$PWD/tests/e2e/demo.script" --screenshot "$shot")
# --stay: run until the window is closed even where the display is not an obvious one.
stay=0
for arg in "$@"; do
  case "$arg" in
    --stay) stay=1 ;;
    *) echo "usage: ./run.sh [--stay]" >&2; exit 2 ;;
  esac
done
if [ "$stay" = 1 ] || { [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; }; then
  args+=(--stay)
fi
scripts/with-wine.sh "$PWD/build/win32/wineprefix" scripts/wine-run.sh "${args[@]}"
if [ -f "$shot" ]; then echo "Screenshot: $shot"; fi
