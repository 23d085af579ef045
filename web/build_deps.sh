#!/usr/bin/env bash
# Builds the browser build's libraries with emscripten into PREFIX from
# Debian's own sources: build_deps.sh PREFIX SOURCE-PACKAGE...
# SDL2 (video, audio, events, gamepads; no threads), SDL2_mixer (WAV only),
# Bullet (collision and dynamics, single precision as Debian's), the SQLite
# amalgamation, Dear ImGui and stb's image readers and writers; glm and
# nlohmann-json are Debian's headers. PREFIX/complete marks a finished build.
set -euo pipefail
prefix="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${RIDGEWAY_JOBS:-$(nproc)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/ridgeway-web-deps-XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"

step() { echo "run-web: [deps] $*"; }

step "fetching Debian sources: $*"
(cd "$work" && apt-get source -q "$@" >"$work/apt-source.log" 2>&1) || {
  cat "$work/apt-source.log" >&2
  echo "run-web: apt-get source $* failed" >&2
  exit 1
}
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
sdl="$(src libsdl2)"
mixer="$(src libsdl2-mixer)"
bullet="$(src bullet)"
sqlite="$(src sqlite3)"
imgui="$(src imgui)"
for d in "$sdl" "$mixer" "$bullet" "$sqlite" "$imgui"; do
  [ -d "$d" ] || { echo "run-web: a source folder is missing after apt-get source (have: $(ls "$work"))" >&2; exit 1; }
done

configure() {  # configure NAME SOURCE-DIR CMAKE-ARGS...
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name-configure.log" 2>&1 || {
    tail -40 "$work/$name-configure.log" >&2
    echo "run-web: configuring $name failed" >&2
    exit 1
  }
}
build() {  # build NAME
  cmake --build "$work/build-$1" -j "$jobs" --target install >"$work/$1-build.log" 2>&1 || {
    tail -40 "$work/$1-build.log" >&2
    echo "run-web: building $1 failed" >&2
    exit 1
  }
}

step "SDL2 from $(basename "$sdl")"
configure sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build sdl2

step "SDL2_mixer from $(basename "$mixer") (WAV only)"
configure sdl2-mixer "$mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build sdl2-mixer

step "Bullet from $(basename "$bullet")"
configure bullet "$bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GLUT=OFF
build bullet

# The amalgamation is made by SQLite's own tools, built for this machine.
step "SQLite amalgamation from $(basename "$sqlite")"
mkdir -p "$work/sqlite-host"
(cd "$work/sqlite-host" && "$sqlite/configure" --disable-tcl >"$work/sqlite-host.log" 2>&1 &&
  make -j "$jobs" sqlite3.c >>"$work/sqlite-host.log" 2>&1) || {
  tail -40 "$work/sqlite-host.log" >&2
  echo "run-web: making the SQLite amalgamation failed" >&2
  exit 1
}

step "SQLite, Dear ImGui from $(basename "$imgui"), stb"
configure extras "$here/deps" -DSQLITE_AMALGAMATION="$work/sqlite-host" -DIMGUI_SOURCE="$imgui" \
  -DSTB_INCLUDE=/usr/include/stb
build extras

# Header-only libraries: Debian's own copies.
cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
[ -f "$prefix/include/nlohmann/json.hpp" ] && [ -f "$prefix/include/glm/glm.hpp" ] || {
  echo "run-web: glm or nlohmann-json headers missing (libglm-dev, nlohmann-json3-dev)" >&2
  exit 1
}
printf '%s\n' "$@" >"$prefix/complete"
step "done: $prefix"
