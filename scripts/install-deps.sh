#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-dev make pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libsdl2-ttf-dev fonts-dejavu-core libstb-dev
  libbullet-dev librecast-dev libopenal-dev libvorbis-dev
  nlohmann-json3-dev libglm-dev
  mesa-utils libgl1-mesa-dri libegl-mesa0
  python3
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
