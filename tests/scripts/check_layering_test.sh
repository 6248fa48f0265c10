#!/usr/bin/env bash
# Runs scripts/check-layering on small temporary trees: a clean one passes, and
# each kind of violation fails with one line naming the file and the line.
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE=CONTENT...: a fresh tree with these files.
tree() {
  local dir="$work/$1"; shift
  mkdir -p "$dir/engine/base" "$dir/engine/math" "$dir/engine/scene"
  for spec in "$@"; do
    mkdir -p "$dir/$(dirname "${spec%%=*}")"
    printf '%b\n' "${spec#*=}" > "$dir/${spec%%=*}"
  done
  echo "$dir"
}

# expect NAME WANTED_STATUS WANTED_LINE_OR_EMPTY TREE
expect() {
  local out status
  out=$(bash "$check" "$4" 2>&1); status=$?
  if [ "$status" -ne "$2" ]; then
    echo "FAIL $1: exit $status, wanted $2"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ -n "$3" ] && ! grep -qxF -- "$3" <<<"$out"; then
    echo "FAIL $1: no line \"$3\" in:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [ "$2" -ne 0 ] && [ "$(wc -l <<<"$out")" -ne 1 ]; then
    echo "FAIL $1: wanted exactly one line:"; echo "$out"; failures=$((failures + 1))
  fi
}

expect "downward and game includes pass" 0 "layering: clean" "$(tree clean \
  'engine/scene/scene.h=#include "engine/base/log.h"\n#include "engine/math/vector.h"\n#include "engine/scene/engine.h"' \
  'engine/base/log.h=#include <string>' \
  'core/timer.h=#include "player/player.h"\n#include "engine/ui/canvas.h"' \
  'player/player.h=#include "core/timer.h"')"

expect "an upward include" 1 'engine/base/log.cpp:2: includes engine/scene/scene.h: engine/scene is above engine/base' \
  "$(tree up 'engine/base/log.cpp=#include "engine/base/log.h"\n#include "engine/scene/scene.h"')"

expect "an engine file including the game" 1 'engine/math/vector.h:1: includes core/damage_params.h: the engine never includes core/' \
  "$(tree game 'engine/math/vector.h=  #  include "core/damage_params.h"')"

expect "an engine file including the program" 1 'engine/scene/scene.cpp:1: includes app/options.h: the engine never includes app/' \
  "$(tree program 'engine/scene/scene.cpp=#include "app/options.h"')"

expect "a folder outside the order" 1 'engine/gizmos: not in the layering order (scripts/check-layering)' \
  "$(tree unknown 'engine/gizmos/gizmo.h=#include "engine/base/log.h"')"

expect "commented-out and system includes are ignored" 0 "" \
  "$(tree quiet 'engine/base/a.h=// #include "engine/scene/scene.h"\n#include <core/vector>')"

[ "$failures" -eq 0 ] && echo "check-layering: all cases pass"
exit "$failures"
