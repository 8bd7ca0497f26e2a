#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins qt6-multimedia-dev qt6-webengine-dev qt6-positioning-dev
  libthrift-dev libboost-dev thrift-compiler
  libgloox-dev libssl-dev qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  prosody lua-unbound
  fonts-noto-cjk fonts-material-design-icons-iconfont
  openssl sqlite3
  clang-format
  desktop-file-utils appstream
  python3-matplotlib dbus-daemon
  clang-14 libfuzzer-14-dev llvm-14
  # The sanitizers' and the fuzzer's runtimes (scripts/sanitize.sh, scripts/fuzz.sh): clang-14 only
  # recommends them, and recommendations are not installed here.
  libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
# prosody's package starts a system-wide server; the project runs its own on loopback ports.
if command -v systemctl >/dev/null 2>&1; then $SUDO systemctl stop prosody >/dev/null 2>&1 || true; fi
$SUDO service prosody stop >/dev/null 2>&1 || true
