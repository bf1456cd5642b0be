#!/usr/bin/env bash
# Renders the program icon (share/icons/pagewright.svg) into the PNG sizes that
# desktop/ installs into the hicolor theme. Run it after changing the icon and
# commit the PNGs; builds use the committed files. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

for size in 16 24 32 48 64 128 256; do
  mkdir -p "desktop/icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "desktop/icons/${size}x${size}/io.github.pagewright.Pagewright.png" share/icons/pagewright.svg
done
