#!/usr/bin/env bash
# make_icon.sh SVG ICO: a Windows icon with the usual sizes, from the scalable icon.
set -euo pipefail
svg=$1 ico=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert -w $size -h $size "$svg" -o "$tmp/$size.png"
  pngs+=("$tmp/$size.png")
done
convert "${pngs[@]}" "$ico"
