#!/usr/bin/env bash
# Layering check: the engine includes nothing of the game, the host or the tools; only engine/sdl
# (and the browser back end, engine/web) may include a platform header; the game includes no SDL.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
status=0

# report PATTERN MESSAGE FILES...: print every include line of FILES that matches PATTERN.
report() {
  local pattern="$1" message="$2"
  shift 2
  (($#)) || return 0
  local hits
  if hits=$(grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" "$@"); then
    echo "check-layers: $message"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}

mapfile -t engine < <(find engine -name '*.cpp' -o -name '*.h' | sort)
mapfile -t engine_core < <(find engine -path engine/sdl -prune -o -path engine/web -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -print | sort)
mapfile -t game < <(find game -name '*.cpp' -o -name '*.h' | sort)

report '"(game|host|tools)/' "the engine includes the game, the host or a tool:" "${engine[@]}"
report '[<"](SDL|SDL2/)' "only engine/sdl may include SDL:" "${engine_core[@]}"
report '[<"](SDL|SDL2/)' "the game includes SDL:" "${game[@]}"
report '"(engine/sdl|engine/web|host/desktop|tools)/' "the game includes a back end or a tool:" "${game[@]}"

((status == 0)) && echo "check-layers: engine, game and back ends keep to their layers"
exit "$status"
