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

status=0
for target in fuzz_save_file fuzz_preferences fuzz_scene fuzz_template fuzz_asset fuzz_physics_settings \
              fuzz_localization_table fuzz_input_recording; do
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
