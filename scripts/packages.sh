# Installs the Debian packages Ridgeway builds and runs with, when missing
# (xvfb: the frame benchmark draws in a real window on a virtual display).
# Sourced by run-game.sh and run-tests.sh.

ridgeway_packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libglm-dev libimgui-dev libstb-dev libgl-dev libegl-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev xvfb
  clang libclang-rt-14-dev
)

ensure_packages() {
  local missing=()
  for p in "${ridgeway_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
