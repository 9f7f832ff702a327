#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says; lists the
# files that are not (fix them with: clang-format -i FILE...). Exit code 1 when any is.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
status=0
while IFS= read -r -d '' file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file" >&2
    status=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')
exit "$status"
