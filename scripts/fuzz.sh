#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for SECONDS each, seeded from assets/ and a saved
# file. Fails on the first finding; the input that caused it is kept in BUILD/fuzz-findings/.
# Usage: scripts/fuzz.sh BUILD_FOLDER SECONDS
set -euo pipefail
build="${1:?build folder}"
seconds="${2:?seconds per target}"
root="$(cd "$(dirname "$0")/.." && pwd)"
corpora="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$findings"

seed() {  # seed TARGET FILES...
  local target="$1"; shift
  mkdir -p "$corpora/$target"
  for file in "$@"; do [ -f "$file" ] && cp "$file" "$corpora/$target/seed-$(basename "$file")"; done
  return 0
}

shopt -s nullglob globstar
seed fuzz_scene "$root"/assets/**/*.scene.json
seed fuzz_template "$root"/assets/**/*.prefab.json
seed fuzz_asset "$root"/assets/**/*.asset.json
seed fuzz_physics_settings "$root"/assets/settings/*.json
mkdir -p "$corpora/fuzz_preferences" "$corpora/fuzz_save_file"
printf '{"TimeBasedAction_Hint_Level":3,"TimeBasedAction_Hint_Frequency":1}' > "$corpora/fuzz_preferences/seed-prefs.json"
# A saved record as the game writes it, made with the save tool of the same build.
printf '{"level":42,"version":102000,"firstLaunchTime":0,"sound":true,"vibration":true}' |
  "$build/apps/vexlo-save/vexlo-save" write "$corpora/fuzz_save_file/seed-record.sdata" > /dev/null

mkdir -p "$corpora/fuzz_localization_table" "$corpora/fuzz_input_recording"
seed fuzz_localization_table "$root"/assets/**/*.csv
printf 'LEVEL,Level {0}\nRETRY,Try again, now\r\n,no identifier\n' > "$corpora/fuzz_localization_table/seed-table.csv"
# A real recording: two seconds of the game playing itself.
"$build/apps/arena/arena" --headless --autoplay --frames 120 --seed 1 \
  --data-dir "$build/fuzz-data" --record "$corpora/fuzz_input_recording/seed-autoplay.rec" > /dev/null 2>&1 ||
  echo "note: no recorded seed for fuzz_input_recording (the arena run failed)"

# Sound files: the game's own short clips (the long music file would only slow every run down).
mkdir -p "$corpora/fuzz_wav_file" "$corpora/fuzz_ogg_file" "$corpora/fuzz_image"
for clip in "$root"/assets/Resources/Audio/*.wav; do
  [ "$(stat -c %s "$clip")" -le 200000 ] && seed fuzz_wav_file "$clip"
done
if command -v sox > /dev/null; then
  sox -n -r 22050 -c 1 "$corpora/fuzz_ogg_file/seed-tone.ogg" synth 0.2 sine 330 ||
    echo "note: no Ogg seed for fuzz_ogg_file (sox failed)"
else
  echo "note: no Ogg seed for fuzz_ogg_file (sox is not installed)"
fi
# A 4 x 3 RGBA picture, as the game's screenshots and sprites are stored.
python3 - "$corpora/fuzz_image/seed-picture.png" <<'PYTHON'
import struct, sys, zlib
width, height = 4, 3
rows = b"".join(b"\0" + bytes(sum(([x * 60, y * 80, 128, 255] for x in range(width)), [])) for y in range(height))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PYTHON

status=0
for target in fuzz_save_file fuzz_preferences fuzz_scene fuzz_template fuzz_asset fuzz_physics_settings \
              fuzz_localization_table fuzz_input_recording fuzz_wav_file fuzz_ogg_file fuzz_image; do
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" "$corpora/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
       -artifact_prefix="$findings/$target-" -print_final_stats=1 2> "$findings/$target.log"; then
    echo "FINDING in $target: see $findings/$target.log and the $findings/$target-* input" >&2
    tail -n 40 "$findings/$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$findings/$target.log" || true
  fi
done
exit "$status"
