#!/usr/bin/env bash
# Runs each fuzz target for a fixed number of inputs from a fixed seed, starting from the
# committed seeds (a copy, so the tree stays clean). Exits non-zero on the first finding.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$here/build/fuzz/fuzz"
runs="${FUZZ_RUNS:-200000}"
# The board fuzzer applies every input twice over whole 800 x 600 pictures: some ten
# inputs a second, so it gets fewer.
board_runs="${FUZZ_BOARD_RUNS:-60}"
# The agreed-order fuzzer makes two boards an input, takes whole checkpoints and compares
# the boards whole: some six inputs a second once its inputs have grown.
order_runs="${FUZZ_ORDER_RUNS:-160}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0 passed=0
for target in "$bin"/fuzz_*; do
  name="${target##*/fuzz_}"
  mkdir -p "$work/$name"
  cp "$here/fuzz/corpus/$name/"* "$work/$name/" 2>/dev/null || true
  target_runs="$runs"
  [ "$name" = apply_paint_message ] && target_runs="$board_runs"
  [ "$name" = agreed_order ] && target_runs="$order_runs"
  if (cd "$work" && "$target" -seed=1 -runs="$target_runs" -max_len=1024 "$work/$name" >"$work/$name.log" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz_$name found a fault:" >&2
    tail -n 30 "$work/$name.log" >&2
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
