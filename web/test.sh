#!/usr/bin/env bash
# The browser build's test: builds the page (installing the toolchain and
# libraries when missing), serves it on this machine and plays it in headless
# Chromium (tests/web/browser_play.cjs). Screenshots go to build/web/screens.
set -euo pipefail
cd "$(dirname "$0")/.."
source web/toolchain.sh
source web/browser_driver.sh
web_prepare
cmake --preset web >/dev/null
cmake --build build/web -j "${RIDGEWAY_JOBS:-$(nproc)}"
web_ensure_driver
trap web_stop_server EXIT
web_serve_in_background
web_say "playing $ridgeway_web_url in headless Chromium"
node tests/web/browser_play.cjs "$ridgeway_web_url" build/web/screens
