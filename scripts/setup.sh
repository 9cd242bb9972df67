#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; only what is missing,
# so a machine that is set up goes on at once.
set -euo pipefail

packages=(build-essential cmake pkg-config git libgtest-dev googletest libbenchmark-dev
  libbullet-dev ccache librecast-dev libsdl2-dev libimgui-dev libstb-dev libsqlite3-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libcli11-dev libfmt-dev fonts-dejavu-core
  python3 xvfb xauth)
# `scripts/setup.sh --fuzz` adds what the fuzz preset needs: clang (Debian 12's is clang 14),
# its sanitizer and libFuzzer runtimes, and the libFuzzer library.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-14-dev libfuzzer-14-dev); fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "setup.sh: dpkg-query or apt-get not found; this setup installs Debian packages (see the README)" >&2
  exit 1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup.sh: missing ${missing[*]}; not root and no sudo: install them as root" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
