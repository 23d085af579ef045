#!/usr/bin/env bash
# Builds Ridgeway twice, normally and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test in both builds, then the
# browser build in headless Chromium, then each fuzz target for a minute.
# Installs what the build needs when missing.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages
jobs="$(nproc)"
for preset in default asan; do
  echo "=== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "$jobs"
  echo "=== $preset tests"
  log="build/$preset/ctest-output.log"
  if ! ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --output-log "$log"; then
    # LeakSanitizer's own tracer can crash at a window test's exit, after the
    # test itself passed ("Tracer caught signal 11" while it stops Mesa's
    # drawing threads; it depends on the binary's layout, not on the test).
    # Only when every failed test ended so are they run once more, still under
    # both sanitizers but without the leak check at exit; any other failure fails.
    failed="$(wc -l < "build/$preset/Testing/Temporary/LastTestsFailed.log")"
    tracer="$(grep -c "LeakSanitizer has encountered a fatal error" "$log" || true)"
    [ "$tracer" -ge 1 ] && [ "$tracer" -eq "$failed" ] || exit 1
    echo "=== $preset tests: LeakSanitizer's tracer crashed at exit; the failed tests once more without the leak check"
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "build/$preset" --rerun-failed --output-on-failure
  fi
done
# The browser build, played in headless Chromium.
echo "=== web"
web/test.sh
# The fuzzers, a bounded minute each (side by side), where clang is there.
if command -v clang++ >/dev/null && [ -n "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null | grep /)" ]; then
  echo "=== fuzz"
  RIDGEWAY_JOBS="$jobs" tools/fuzz.sh "${RIDGEWAY_FUZZ_SECONDS:-60}"
else
  echo "=== fuzz: skipped, clang and its libFuzzer are not installed"
fi
echo "All tests passed in the normal and the sanitizer build."
