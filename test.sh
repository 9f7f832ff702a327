#!/usr/bin/env bash
# Builds and runs every test: native (Linux) and 32-bit Windows under Wine.
# Installs what is missing first. Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# PICTAVO_JOBS caps the build jobs on a machine shared with others (default: every core).
jobs="${PICTAVO_JOBS:-$(nproc)}"

scripts/install-deps.sh all || { echo "test.sh: installing the dependencies failed" >&2; exit 1; }

status=0
# Each step says how long it took, so a slow step shows in the log.
step() {
  echo "== $*"
  local start=$SECONDS
  "$@" || { status=1; echo "test.sh: failed after $((SECONDS - start)) s: $*" >&2; return 1; }
  echo "== took $((SECONDS - start)) s"
}
# Configuring and building say nothing unless they fail; then all they printed is shown.
quiet() { scripts/quietly.sh "$@"; }

# Every C++ file as the repository's .clang-format has it (scripts/check-format.sh lists
# the ones that are not).
step scripts/check-format.sh
# The native tree builds the benchmarks too (the "bench" preset: the same tree, the
# benchmarks on), so the core is compiled once for both.
if step quiet cmake --preset bench && step quiet cmake --build --preset bench -j "$jobs"; then
  step ctest --preset native
fi
# The same native tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
if step quiet cmake --preset asan && step quiet cmake --build --preset asan -j "$jobs"; then
  step ctest --preset asan
fi
if step quiet cmake --preset fuzz && step quiet cmake --build --preset fuzz -j "$jobs"; then
  step scripts/run-fuzzers.sh
fi
# The Windows tree builds the benchmarks as the 32-bit plug-in runs them too (Google
# Benchmark from Debian's source; without it the tests still build and run).
win32_preset=win32
step quiet scripts/benchmark-source.sh && win32_preset=bench-win32
if step quiet cmake --preset "$win32_preset" && step quiet cmake --build --preset "$win32_preset" -j "$jobs"; then
  # Under Wine, in two halves side by side, each in a prefix of its own.
  step scripts/wine-tests.sh
fi

if [ "$status" -eq 0 ]; then echo "test.sh: all tests passed"; else echo "test.sh: FAILED" >&2; fi
exit "$status"
