#!/usr/bin/env bash
# Builds Ridgeway twice, normally and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test in both builds. Installs
# what the build needs when missing.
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
  ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure
done
echo "All tests passed in the normal and the sanitizer build."
