#!/usr/bin/env bash
# The browser build's frame rate at 1280 x 720 in a level: builds the page,
# serves it and measures it in headless Chromium (frame_rate.cjs).
# Usage: bench/web/frame_rate.sh [SECONDS]   (default 10 per measurement)
set -euo pipefail
cd "$(dirname "$0")/../.."
source web/toolchain.sh
source web/browser_driver.sh
web_prepare
cmake --preset web >/dev/null
cmake --build build/web -j "${RIDGEWAY_JOBS:-$(nproc)}" >/dev/null
web_ensure_driver
trap web_stop_server EXIT
web_serve_in_background
echo "browser frame rate, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/frame_rate.cjs "$ridgeway_web_url" "${1:-10}"
