#!/bin/sh
# Remakes the day and night pictures of the README: autoplay runs of the first level, drawn off
# screen (SDL's off-screen driver), the day one in its first seconds and the night one after the
# day has ended. Run from the repository root after a build.
set -e
ARENA=${ARENA:-build/apps/arena/arena}
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
"$ARENA" --autoplay --level 1 --seed 3 --seconds 10 --data-dir "$DATA/day" --screenshot docs/screenshot-day.png >/dev/null 2>&1
"$ARENA" --autoplay --level 1 --seed 3 --seconds 27 --data-dir "$DATA/night" --screenshot docs/screenshot-night.png >/dev/null 2>&1
echo "wrote docs/screenshot-day.png and docs/screenshot-night.png"
