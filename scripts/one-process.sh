#!/usr/bin/env bash
# Runs every test program of a build folder once as one shuffled process, so that a test that
# leaves something behind for the next one fails here. Usage: scripts/one-process.sh BUILD_DIR
set -euo pipefail
dir="$1"
seed=$(( $(date +%s) % 10000 ))
status=0
while read -r program; do
  if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$program.one-process.log" 2>&1; then
    grep -E '^\[  FAILED' "$program.one-process.log" | sort -u || true
    echo "one process: $(basename "$program") failed with --gtest_random_seed=$seed (log: $program.one-process.log)"
    status=1
  fi
done < <(find "$dir/tests" -type f -name '*_tests' -perm -u+x | sort)
((status == 0)) && echo "one process: every test program passed, shuffled with seed $seed"
exit "$status"
