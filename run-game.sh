#!/usr/bin/env bash
# Builds Ridgeway and starts it. Installs what the build needs when missing.
# Arguments are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages
cmake --preset default >/dev/null
cmake --build build/default --target ridgeway
exec build/default/app/ridgeway "$@"
