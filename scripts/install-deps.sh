#!/usr/bin/env bash
# Installs what the build and the tests need, with apt-get, only when something is missing.
# Quiet and quick when the machine is already prepared.
set -euo pipefail

need_native=(cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config googletest libgtest-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-comic-neue fonts-ebgaramond)
need_win=(mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth inspircd)
need_bench=(libpixman-1-dev libcairo2-dev libopencv-dev)

want=("${need_native[@]}")
case "${1:-all}" in
  native) ;;
  bench) want+=("${need_bench[@]}") ;;
  all) want+=("${need_win[@]}" "${need_bench[@]}") ;;
  *) want+=("${need_win[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# The IRC server runs only when our scripts start it, from a configuration of their own:
# the Debian service the package may have started goes.
if printf '%s\n' "${missing[@]}" | grep -qx inspircd; then
  if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet inspircd 2>/dev/null; then
    $SUDO systemctl disable --now inspircd >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/inspircd ]; then
    $SUDO /etc/init.d/inspircd stop >/dev/null 2>&1 || true
  fi
fi
