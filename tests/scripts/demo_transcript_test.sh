#!/usr/bin/env bash
# Runs the demo and compares its transcript with the recorded one, all but
# the last line (the speed, which differs from run to run).
# KV_RECORD=1 writes the recording instead.
set -euo pipefail
korvane2="$1"
recorded="$(cd "$(dirname "$0")/.." && pwd)/data/demo.transcript.txt"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$korvane2" --demo --seed 0 --data "$data" | sed '$d' >"$data/transcript.txt"
if [ "${KV_RECORD:-}" = 1 ]; then
  cp "$data/transcript.txt" "$recorded"
  echo "recorded $recorded"
  exit 0
fi
diff -u "$recorded" "$data/transcript.txt"
