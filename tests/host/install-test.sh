#!/usr/bin/env bash
# The installed desktop game: `cmake --install` into a fresh prefix, the desktop entry, the icons
# and the software-centre metainfo pass their validators, and the game started from the prefix
# reads its assets there and draws its home scene.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
app=org.orchardale.Orchardale
for f in bin/orchardale bin/orchardale-level bin/orchardale-sim bin/orchardale-bot share/orchardale/levels/data1/data1.txt \
  share/orchardale/assets/Orchardale-tilex-chp.plist share/applications/$app.desktop \
  share/metainfo/$app.metainfo.xml; do
  [[ -e "$prefix/$f" ]] || fail "$f is not installed"
done
for n in 48 64 128 192 256 512; do
  icon="$prefix/share/icons/hicolor/${n}x${n}/apps/orchardale.png"
  [[ -f "$icon" ]] || fail "no ${n}x${n} icon"
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")
  [[ "$size" == "$n $n" ]] || fail "${n}x${n} icon is $size"
done

grep -q '^Categories=.*Game;.*LogicGame;' "$prefix/share/applications/$app.desktop" ||
  fail "the desktop entry is not in Game and LogicGame"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop entry refused"
fi
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"; fail "metainfo refused"; }

# From the prefix, with the build tree out of sight of its search paths.
data="$prefix/data"
(cd / && "$prefix/bin/orchardale" --headless --frames 240 --seed 7 --data-dir "$data" \
  --screenshot "$prefix/home.png") || fail "the installed game did not run"
grep -q "assets from $prefix/share/orchardale/assets, levels from $prefix/share/orchardale/levels" \
  "$data/orchardale.log" || fail "the installed game did not read its prefix: $(head -3 "$data/orchardale.log")"
[[ -s "$prefix/home.png" ]] || fail "no screenshot of the home scene"
"$prefix/bin/orchardale-level" check "$prefix/share/orchardale/levels/data1/data1.txt" >/dev/null ||
  fail "the installed level kit cannot check a level"
echo "install-test: installed, validated and started from $prefix"
