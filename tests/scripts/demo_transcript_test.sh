#!/usr/bin/env bash
# Runs the demo (or, with "arena", the arena run) and compares its transcript
# with the recorded one, all but the last line (the speed, which differs from
# run to run). KV_RECORD=1 writes the recording instead.
set -euo pipefail
korvane2="$1"
run="${2:-demo}"
recorded="$(cd "$(dirname "$0")/.." && pwd)/data/$run.transcript.txt"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$korvane2" "--$run" --seed 0 --data "$data" | sed '$d' >"$data/transcript.txt"
if [ "${KV_RECORD:-}" = 1 ]; then
  cp "$data/transcript.txt" "$recorded"
  echo "recorded $recorded"
  exit 0
fi
diff -u "$recorded" "$data/transcript.txt"
