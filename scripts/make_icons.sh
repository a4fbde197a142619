#!/usr/bin/env bash
# Draws the program's icons (ui/win32/icons/*.ico) with ImageMagick: the program's own
# and one per kind of checksum list. The .ico files are committed; run this only to
# change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/ui/win32/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v convert >/dev/null || apt-get install -y -qq --no-install-recommends imagemagick >/dev/null

# The program: a teal tile with a white check mark over a faint hash sign.
program() { # size
  local s=$1
  convert -size 256x256 xc:none \
    -fill '#15616d' -draw 'roundrectangle 8,8 247,247 44,44' \
    -fill '#1f8a99' -draw 'roundrectangle 8,8 247,150 44,44' -draw 'rectangle 8,100 247,150' \
    -stroke '#ffffff30' -strokewidth 14 -draw 'line 96,40 80,216' -draw 'line 168,40 152,216' \
    -draw 'line 44,100 212,100' -draw 'line 40,160 208,160' \
    -stroke white -strokewidth 30 -fill none -draw 'stroke-linejoin round stroke-linecap round polyline 62,132 108,180 196,76' \
    -resize "${s}x${s}" "$work/program-$s.png"
}

# A list: a white page with a folded corner and a coloured band naming its kind.
document() { # name colour label size
  local name=$1 colour=$2 label=$3 s=$4
  convert -size 256x256 xc:none \
    -fill '#fdfdfd' -stroke '#8a8a8a' -strokewidth 6 -draw 'polygon 40,12 176,12 220,56 220,244 40,244' \
    -fill '#d9d9d9' -draw 'polygon 176,12 176,56 220,56' \
    -stroke '#c4c4c4' -strokewidth 8 -draw 'line 68,80 160,80' -draw 'line 68,108 192,108' \
    -stroke none -fill "$colour" -draw 'rectangle 20,140 236,220' \
    -fill white -font DejaVu-Sans-Bold -pointsize 58 -gravity center -annotate +0+52 "$label" \
    -resize "${s}x${s}" "$work/$name-$s.png"
}

sizes="16 20 24 32 40 48 64 256"
for s in $sizes; do
  program "$s"
  document filesum '#2e7d32' SUM "$s"
  document qvd '#15616d' QVD "$s"
  document sfv '#b0522a' SFV "$s"
done
for name in program filesum qvd sfv; do
  files=()
  for s in $sizes; do files+=("$work/$name-$s.png"); done
  convert "${files[@]}" "$out/$name.ico"
done
ls -l "$out"
