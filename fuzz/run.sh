#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a short while, seeded with the
# level fixtures. ORCH_FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-fuzz"
seconds="${ORCH_FUZZ_SECONDS:-20}"
jobs=$(nproc 2>/dev/null || echo 2)
# Configured every time, so that these options hold whoever set the folder up first.
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DORCH_FUZZ=ON -DORCH_TESTS=OFF -DORCH_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_level -j "$jobs" >/dev/null
mkdir -p "$dir/corpus/level"
log="$dir/fuzz_level.log"
if ! "$dir/fuzz_level" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/" "$dir/corpus/level" "$root/tests/fixtures/levels" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: fuzz_level found a problem (log: $log)"
  exit 1
fi
runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo '?')
echo "fuzz: fuzz_level ran ${seconds} s, ${runs} inputs, nothing found"
