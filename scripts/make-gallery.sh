#!/bin/sh
# Renders the moments a player meets into portrait pictures (1080 x 2340, off screen through
# SDL's off-screen driver): the title screen, the tutorial, a day and a night of play, the
# elimination banner, a win, a loss, the tip popup, the developer panel, the title screen in each
# language and a weak device. Each run has its own save folder, so the pictures do not depend on
# earlier play. Usage: scripts/make-gallery.sh BUILD-FOLDER OUT-FOLDER (from the repository root).
set -e
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD-FOLDER OUT-FOLDER" >&2
    exit 2
fi
ARENA="$1/apps/arena/arena"
OUT=$2
[ -x "$ARENA" ] || { echo "no arena program at $ARENA (build first)" >&2; exit 1; }
mkdir -p "$OUT"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export SDL_VIDEODRIVER=offscreen

# shot_in SAVE NAME ARGS...: one picture, with the save folder SAVE.
shot_in() {
    save=$1
    name=$2
    shift 2
    "$ARENA" --data-dir "$DATA/$save" --screenshot "$OUT/$name.png" "$@" >/dev/null 2>&1 ||
        { echo "failed: $name ($*)" >&2; exit 1; }
    echo "$OUT/$name.png"
}
# shot NAME ARGS...: one picture, its own save folder.
shot() {
    shot_in "$1" "$@"
}

# Three runs at a time: each is one thread of game and one of software drawing.
{
    shot 01-title --level 1 --frames 40 --lang en
    shot 02-tutorial --level 1 --frames 95 --lang en
    shot 09-developer-panel --level 1 --frames 20 --dev-panel --lang en
    shot 10-title-de --level 1 --frames 40 --lang de-DE
    shot 11-title-fr --level 1 --frames 40 --lang fr-FR
    shot 12-title-es --level 1 --frames 40 --lang es-ES
    shot 03-day --autoplay --level 1 --seed 3 --seconds 9 --lang en
    shot 13-weak-device --autoplay --level 1 --seed 3 --seconds 12 --device weakphone --lang en
} &
{
    shot 04-night-fight --autoplay --level 1 --seed 3 --seconds 44 --lang en
    shot 05-elimination --autoplay --level 1 --seed 3 --until banner --lang en
} &
{
    shot 06-win --autoplay --level 1 --seed 3 --lang en
    shot 08-popup --autoplay --level 3 --seed 3 --until popup --lang en
    # The tip shows once: after it, the loss card shows alone. Idle play (never moving) loses.
    shot_in 08-popup 07-loss --idle --level 5 --seed 3 --lang en
} &
wait
[ "$(ls "$OUT"/*.png | wc -l)" -ge 13 ] || { echo "some pictures are missing" >&2; exit 1; }
