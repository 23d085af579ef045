#!/usr/bin/env bash
# Runs many seeds of the monkey (random player input from boot through every
# screen) in the sanitizer build, several side by side. A seed that meets a
# stuck loading panel, time stopped without a pause menu, growing memory or
# a sanitizer report fails; its action trace goes to build/asan/monkey/.
#
# Usage: tools/monkey.sh [SEEDS [ACTIONS [FIRST_SEED]]]   (default: 100 seeds of 400 actions from seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-100}"
actions="${2:-400}"
first="${3:-1}"
jobs="${RIDGEWAY_JOBS:-8}"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs" --target ridgeway_monkey
out=build/asan/monkey
mkdir -p "$out"
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1"
per=$(( (seeds + jobs - 1) / jobs ))
pids=()
for ((j = 0; j < jobs; j++)); do
  start=$(( first + j * per ))
  count=$(( seeds - j * per < per ? seeds - j * per : per ))
  [ "$count" -gt 0 ] || break
  build/asan/tests/ridgeway_monkey "$start" "$count" "$actions" "$out" >"$out/run-$j.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/run-*.log | grep -E "^monkey:|^  seed|ERROR|runtime error" || true
echo "monkey: $(cat "$out"/run-*.log | grep -c '^monkey: seed') seeds of $actions actions; $( [ $status -eq 0 ] && echo clean || echo 'FAULTS (see above and build/asan/monkey/)')"
exit $status
