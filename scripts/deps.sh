#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need, where missing.
set -euo pipefail
packages=(
  build-essential cmake ccache clang libclang-rt-14-dev
  qt6-base-dev qt6-translations-l10n libqt6printsupport6 qt6-charts-dev libqt6charts6
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox imagemagick poppler-utils fonts-dejavu-core
  libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins postgresql sqlite3 libsqlite3-dev
  dpkg-dev desktop-file-utils man-db
  ser2net libxlsxwriter-dev python3-openpyxl faketime strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
