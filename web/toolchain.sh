# The browser build's tools and libraries, all from Debian: its emscripten
# and chromium packages, and the sources of SDL2, SDL2_mixer, Bullet, SQLite
# and Dear ImGui (apt-get source), built once with emscripten into a prefix
# kept under ~/.cache/ridgeway/web-deps/ and named for the versions in it.
# Sourced by run-web.sh and the web test; every step says what failed and why.

ridgeway_web_packages=(
  emscripten chromium dpkg-dev tcl make cmake ninja-build python3 xz-utils
  libglm-dev nlohmann-json3-dev libstb-dev
)
ridgeway_web_sources=(libsdl2 libsdl2-mixer bullet sqlite3 imgui)
ridgeway_web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ridgeway_web_cache="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/ridgeway"

web_say() { echo "run-web: $*"; }
web_fail() {
  echo "run-web: FAILED: $*" >&2
  return 1
}

# apt-get with three tries: a mirror that hiccups once does not fail the build.
web_apt() {
  local try
  for try in 1 2 3; do
    if web_as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"; then return 0; fi
    web_say "apt-get $1 failed (try $try of 3)"
    sleep $((try * 5))
  done
  return 1
}

web_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# A deb-src entry for every deb entry of the machine's Debian sources, so
# `apt-get source` fetches the sources of the very release installed.
web_ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  local from=/etc/apt/sources.list.d/debian.sources
  [ -f "$from" ] || web_fail "no deb-src entry and no $from to make one from; add a deb-src line for Debian to /etc/apt/sources.list" || return 1
  web_say "adding deb-src entries beside $from"
  sed 's/^Types:.*/Types: deb-src/' "$from" | web_as_root tee /etc/apt/sources.list.d/ridgeway-deb-src.sources >/dev/null
  ridgeway_web_apt_updated=""
}

web_apt_update_once() {
  [ -n "${ridgeway_web_apt_updated:-}" ] && return 0
  web_say "apt-get update"
  web_apt update -q ||
    web_fail "apt-get update failed three times: Debian's package lists cannot be fetched" || return 1
  ridgeway_web_apt_updated=1
}

web_ensure_packages() {
  local missing=() p
  for p in "${ridgeway_web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  web_ensure_deb_src || return 1
  [ ${#missing[@]} -eq 0 ] && return 0
  web_say "installing Debian packages: ${missing[*]}"
  web_apt_update_once || return 1
  web_apt install -y -q --no-install-recommends "${missing[@]}" ||
    web_fail "apt-get install ${missing[*]} failed three times; the browser build needs them" || return 1
}

# Emscripten as Debian packs it, with what its packaging leaves out: its JS
# tools find their node modules in /usr/share/nodejs.
web_env() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  export EMCC_SKIP_SANITY_CHECK=1
  command -v emcc >/dev/null || web_fail "emcc is missing after installing emscripten" || return 1
  ridgeway_emscripten_version="$(emcc -dumpversion 2>/dev/null)"
  [ -n "$ridgeway_emscripten_version" ] || web_fail "emcc does not run (emcc -dumpversion printed nothing)" || return 1
}

# The Debian source packages' versions as apt would fetch them now, and the
# recipe's own files: the prefix's folder is named for all of them.
web_deps_key() {
  local dscs
  dscs="$(cd /tmp && apt-get source --print-uris -qq "${ridgeway_web_sources[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | sort | tr '\n' ' ')"
  if [ "$(wc -w <<<"$dscs")" -ne ${#ridgeway_web_sources[@]} ]; then
    web_apt_update_once || return 1
    dscs="$(cd /tmp && apt-get source --print-uris -qq "${ridgeway_web_sources[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | sort | tr '\n' ' ')"
  fi
  [ "$(wc -w <<<"$dscs")" -eq ${#ridgeway_web_sources[@]} ] ||
    web_fail "apt cannot find the sources of ${ridgeway_web_sources[*]} (deb-src entries missing or package lists stale)" || return 1
  local recipe
  recipe="$(cat "$ridgeway_web_root/build_deps.sh" "$ridgeway_web_root"/deps/* | sha256sum | cut -c1-10)"
  echo "emscripten-$ridgeway_emscripten_version-$(sha256sum <<<"$dscs" | cut -c1-10)-$recipe"
}

# Sets RIDGEWAY_WEB_DEPS to the prefix with every library built, building it
# first when this machine has not yet.
web_ensure_deps() {
  local key
  key="$(web_deps_key)" || return 1
  export RIDGEWAY_WEB_DEPS="$ridgeway_web_cache/web-deps/$key"
  if [ -f "$RIDGEWAY_WEB_DEPS/complete" ]; then
    web_say "libraries ready in $RIDGEWAY_WEB_DEPS"
    return 0
  fi
  web_say "building the libraries once into $RIDGEWAY_WEB_DEPS (a few minutes)"
  bash "$ridgeway_web_root/build_deps.sh" "$RIDGEWAY_WEB_DEPS" "${ridgeway_web_sources[@]}" ||
    web_fail "building the libraries failed; the log is above" || return 1
}

# Everything the web preset needs, installed and built.
web_prepare() {
  web_ensure_packages && web_env && web_ensure_deps
}
