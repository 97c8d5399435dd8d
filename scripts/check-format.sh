#!/usr/bin/env bash
# Formatting check: every C++ file git tracks reads as .clang-format would write it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (Debian's clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find engine game host tools tests bench fuzz -name '*.cpp' -o -name '*.h')
((${#files[@]})) || exit 0
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "check-format: these files differ from .clang-format (clang-format -i FILE mends them):"
  echo "$out" | grep -oE '^[^:]+\.(cpp|h)' | sort -u | sed 's/^/  /'
  exit 1
fi
