#!/usr/bin/env bash
# Builds Ridgeway for the browser and serves it on this machine: open the
# address it prints. Installs what it needs from Debian (emscripten, and the
# sources of the libraries, built once into ~/.cache/ridgeway/web-deps).
#   ./run-web.sh               build and serve (port 8080, or RIDGEWAY_WEB_PORT)
#   ./run-web.sh --build-only  build the page into build/web/site and stop
set -euo pipefail
cd "$(dirname "$0")"
source web/toolchain.sh
web_prepare
jobs="${RIDGEWAY_JOBS:-$(nproc)}"
cmake --preset web >/dev/null
cmake --build build/web -j "$jobs"
web_say "the page is in build/web/site"
if [ "${1:-}" = "--build-only" ]; then exit 0; fi
exec python3 web/serve.py build/web/site --port "${RIDGEWAY_WEB_PORT:-8080}"
