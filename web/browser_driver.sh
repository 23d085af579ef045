# The browser test's and benchmark's driver: puppeteer-core from npm, kept in
# ~/.cache/ridgeway/web-driver, and the built page served on a free port.
# Sourced after web/toolchain.sh.

ridgeway_puppeteer_version="25.16.0"

# Sets NODE_PATH to a folder holding puppeteer-core, installing it once.
web_ensure_driver() {
  local dir="$ridgeway_web_cache/web-driver/puppeteer-core-$ridgeway_puppeteer_version"
  if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ]; then
    command -v npm >/dev/null || web_fail "npm is missing: the browser test drives Chromium with puppeteer-core from npm" || return 1
    web_say "installing puppeteer-core $ridgeway_puppeteer_version into $dir"
    mkdir -p "$dir"
    local try
    for try in 1 2 3; do
      if npm install --prefix "$dir" --no-audit --no-fund --loglevel=error "puppeteer-core@$ridgeway_puppeteer_version" >/dev/null; then break; fi
      web_say "npm install failed (try $try of 3)"
      [ "$try" -eq 3 ] && { web_fail "npm install puppeteer-core@$ridgeway_puppeteer_version failed three times"; return 1; }
      sleep $((try * 5))
    done
  fi
  export NODE_PATH="$dir/node_modules${NODE_PATH:+:$NODE_PATH}"
}

# Serves build/web/site on a free port; sets ridgeway_web_url and ridgeway_web_server (its pid).
web_serve_in_background() {
  local out
  out="$(mktemp)"
  python3 "$ridgeway_web_root/serve.py" "$ridgeway_web_root/../build/web/site" --port 0 --quiet >"$out" 2>&1 &
  ridgeway_web_server=$!
  local i
  for i in $(seq 1 50); do
    ridgeway_web_url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$out" || true)"
    [ -n "$ridgeway_web_url" ] && break
    sleep 0.1
  done
  rm -f "$out"
  [ -n "$ridgeway_web_url" ] || web_fail "the page server did not start" || return 1
}

web_stop_server() {
  if [ -n "${ridgeway_web_server:-}" ]; then kill "$ridgeway_web_server" 2>/dev/null || true; wait "$ridgeway_web_server" 2>/dev/null || true; fi
  ridgeway_web_server=""
}
