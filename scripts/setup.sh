#!/usr/bin/env bash
# Installs what the build needs on a Debian machine (run as root, or with
# sudo available).  Packages already present are not installed again.
set -euo pipefail

PACKAGES=(cmake ninja-build g++ binutils libgtest-dev libgmock-dev libbenchmark-dev libsuitesparse-dev libsundials-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
