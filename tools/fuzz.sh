#!/usr/bin/env bash
# Runs the fuzz targets (scene loader, scenario runner, store) under
# AddressSanitizer and UndefinedBehaviorSanitizer, side by side, each for the
# given number of seconds, on a working corpus grown from the seeds in
# tests/fuzz/corpus/. Crashing inputs go to build/fuzz/crashes/<target>/;
# make each one a test. Exits non-zero when any target found a fault.
#
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]   (default: 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(scene_fuzz scenario_fuzz store_fuzz); fi

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "${RIDGEWAY_JOBS:-8}" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
pids=()
for target in "${targets[@]}"; do
  seeds="$PWD/tests/fuzz/corpus/${target%_fuzz}"
  work="$PWD/build/fuzz/corpus/$target"
  crashes="$PWD/build/fuzz/crashes/$target"
  mkdir -p "$work" "$crashes"
  log="build/fuzz/$target.log"
  # -rss_limit_mb: the game itself takes a few hundred MB under the sanitizers.
  "build/fuzz/tests/fuzz/$target" "$work" "$seeds" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -max_len=131072 -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then result="clean"; else result="FAULT (see build/fuzz/$target.log)"; status=1; fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$target.log" | grep -o '[0-9]*$' || echo 0)"
  echo "fuzz: $target ran ${runs:-0} inputs in ${seconds} s: $result"
done
exit $status
