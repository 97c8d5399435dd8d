#!/usr/bin/env bash
# Random play over every level file of the game and of the test fixtures: `orchardale-sim --random`
# on each, with the checks of every settled turn. Fails on a stalled turn, a broken rule, a
# sanitizer report, a crash or a level whose every swap was refused (a soak that plays nothing);
# levels the game refuses to open are listed and skipped.
#
#   scripts/soak.sh [--sim PATH] [--games N] [--max-swaps M] [--seed S] [--jobs J] [--budget SECONDS]
#                   [--generated N [--generated-seed S]]
#
# --games N    games per level (default 20); game k of a level plays seed S + k
# --max-swaps M  swaps a game may take before it is stopped unfinished (default 400)
# --budget S   stop starting new levels after S seconds (the bounded soak of the test suite)
# --jobs J     levels played at once (default 2)
# --generated N  then N levels nobody designed (`orchardale-sim --generated`, seeds from
#              --generated-seed, default 1), one game each of the random, greedy and booster player
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sim="$root/build/orchardale-sim"
games=20
seed=1
jobs=2
budget=0
maxswaps=400
generated=0
genseed=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sim) sim="$2"; shift 2 ;;
    --games) games="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --budget) budget="$2"; shift 2 ;;
    --max-swaps) maxswaps="$2"; shift 2 ;;
    --generated) generated="$2"; shift 2 ;;
    --generated-seed) genseed="$2"; shift 2 ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
[[ -x "$sim" ]] || { echo "soak: $sim is not built" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every dataC/dataL.txt under tests/fixtures/ and levels/ (the fixtures first: a budget cuts the
# end of the list), as "FOLDER C-L"; not the generated soak's cut-down levels, which keep faults
# for their own tests.
mapfile -t levels < <(
  for top in "$root/tests/fixtures" "$root/levels"; do
    find "$top" -path "$root/tests/fixtures/levels/soak" -prune -o \
      -path '*/data[0-9]*/data[0-9]*.txt' -print | sort -V
  done | sed -E 's|^(.*)/data([0-9]+)/data([0-9]+)\.txt$|\1 \2-\3|')

start=$SECONDS
n=0
for entry in "${levels[@]}"; do
  if [[ "$budget" -gt 0 && $((SECONDS - start)) -ge "$budget" ]]; then break; fi
  dir="${entry% *}" level="${entry##* }"
  out="$work/$n"
  n=$((n + 1))
  (
    set +e
    "$sim" --levels "$dir" --level "$level" --seed "$seed" --random "$games" --max-swaps "$maxswaps" >"$out.json" 2>"$out.err"
    echo $? >"$out.rc"
    echo "$dir $level" >"$out.what"
  ) &
  while [[ $(jobs -rp | wc -l) -ge "$jobs" ]]; do wait -n || true; done
done
wait

status=0
python3 - "$work" "$n" "${#levels[@]}" <<'EOF' || status=1
import json, os, sys
work, played, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
keys = ["games", "swaps", "accepted", "won", "lost", "unfinished", "stalled", "broken"]
sums = dict.fromkeys(keys, 0)
longest, refused, failed, reports = 0, [], [], 0
for i in range(played):
    p = os.path.join(work, str(i))
    what = open(p + ".what").read().strip()
    rc = int(open(p + ".rc").read().strip())
    err = open(p + ".err", errors="replace").read()
    sanitizer = [l for l in err.splitlines()
                 if "Sanitizer" in l or "runtime error:" in l]
    reports += len([l for l in sanitizer if l.startswith("==") or "runtime error:" in l])
    lines = [l for l in open(p + ".json") if l.startswith("{")]
    if rc == 2 and not lines:
        refused.append(what + ": " + (err.strip().splitlines() or ["refused"])[-1])
        continue
    if lines:
        j = json.loads(lines[-1])
        for k in keys: sums[k] += j[k]
        longest = max(longest, j["longest_turn"])
    if rc != 0 or sanitizer:
        failed.append((what, rc, err.strip()))
    elif lines and j["swaps"] > 0 and j["accepted"] == 0:
        failed.append((what, rc, "the soak played nothing: every one of its swaps was refused"))
for what, rc, err in failed:
    print(f"soak: FAILED {what} (exit {rc})")
    for l in err.splitlines()[:40]: print("  " + l)
for r in refused: print("soak: skipped, the game refuses " + r)
print("soak: {} of {} level files, {} games, {} swaps ({} accepted), {} won, {} lost, "
      "{} unfinished; {} stalled turns, {} broken rules, {} sanitizer reports; longest turn "
      "{} frames".format(played - len(refused), total, sums["games"], sums["swaps"],
                         sums["accepted"], sums["won"], sums["lost"], sums["unfinished"],
                         sums["stalled"], sums["broken"], reports, longest))
sys.exit(1 if failed else 0)
EOF

# Levels nobody designed: every stalled turn or broken rule is listed with its level file and the
# command that plays it again.
if [[ "$generated" -gt 0 ]]; then
  set +e
  "$sim" --generated "$generated" --seed "$genseed" --jobs "$jobs" --max-swaps "$maxswaps" \
    >"$work/generated.json" 2>"$work/generated.err"
  rc=$?
  set -e
  reports=$(grep -cE '^==[0-9]+==|runtime error:' "$work/generated.err" || true)
  grep -E '^generated level|^worker|Sanitizer|runtime error:' "$work/generated.err" | head -60 |
    sed 's/^/soak: /' || true
  echo "soak: generated levels: $(cat "$work/generated.json"); $reports sanitizer reports"
  if [[ $rc -ne 0 || "$reports" -gt 0 ]]; then status=1; fi
fi
exit $status
