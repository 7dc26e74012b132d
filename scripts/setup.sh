#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need. Safe to run again: it only
# calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-webengine-dev libgl-dev qt6-translations-l10n fonts-noto-cjk
  libcurl4-openssl-dev libboost-regex-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libqt6webenginecore6-bin libcpp-httplib-dev python3-pyftpdlib curl
  xvfb xauth x11-utils imagemagick xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
