#!/usr/bin/env bash
# Writes the installed icons of app/desktop/icons/ from the program's own 32 x 32 icon
# (app/icon/gbcode.png, drawn by app/icon/make_icon.py) and the scalable icon drawn to
# match it (app/desktop/icons/scalable/org.gbcode.Gbcode.svg): the 32 x 32 copy as it
# is, the 48 x 48 one rendered from the SVG with rsvg-convert (package librsvg2-bin).
# Run from anywhere; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")/.."

icons=app/desktop/icons
cp app/icon/gbcode.png "$icons/32x32/org.gbcode.Gbcode.png"
rsvg-convert -w 48 -h 48 "$icons/scalable/org.gbcode.Gbcode.svg" -o "$icons/48x48/org.gbcode.Gbcode.png"
