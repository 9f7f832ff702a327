#!/usr/bin/env bash
# Puts the source of Debian's Google Benchmark into DIR (default build/third_party), so
# the 32-bit Windows benchmarks can build it with mingw-w64: Debian packages only the
# native library. Prints the source folder. Quick when it is already there.
#   scripts/benchmark-source.sh [DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$here/build/third_party}"
mkdir -p "$dir"
found="$(find "$dir" -maxdepth 2 -name CMakeLists.txt -path '*benchmark-*' -printf '%h\n' 2>/dev/null | head -1)"
if [ -n "$found" ]; then echo "$found"; exit 0; fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# Source packages need a deb-src entry; add one for Debian's main archive if there is none.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $SUDO tee /etc/apt/sources.list.d/pictavo-deb-src.sources >/dev/null
  $SUDO apt-get update -qq >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq --download-only benchmark >/dev/null 2>&1)
tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$dir"
find "$dir" -maxdepth 2 -name CMakeLists.txt -path '*benchmark-*' -printf '%h\n' | head -1
