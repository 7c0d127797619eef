#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-serialport-dev libqt6serialport6 qt6-qpa-plugins libgl-dev
  libzip-dev zipcmp zipmerge ziptool libzint-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libpq-dev
  sqlite3 zip unzip
  fonts-liberation fonts-dejavu-core poppler-utils zbar-tools
)
# Looking at the programs as their users do: a virtual display, a key and mouse driver and
# screenshots (scripts/screenshot.sh).
if [ "${WITH_SCREEN_TOOLS:-0}" = 1 ]; then
  PACKAGES+=(xvfb xdotool imagemagick x11-utils)
fi
if [ "${WITH_POSTGRES:-0}" = 1 ]; then
  PACKAGES+=(postgresql postgresql-client)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
