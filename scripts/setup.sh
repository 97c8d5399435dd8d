#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install missing Debian packages, configure and build.
# Usage: scripts/setup.sh [--target T] BUILD_DIR [extra cmake args...]
# With --target only T and what it needs are built (./play builds the game alone), else everything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$root/scripts/packages.txt"
  if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local dir="$1"; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  # Configured every time, so that the options given now hold even when another script set the
  # folder up first (cmake keeps what it has when nothing changed).
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
}

target=""
if [[ "${1:-}" == "--target" ]]; then
  target="$2"
  shift 2
fi
install_packages
if (($#)); then
  configure_and_build "$@"
fi
