#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 (bookworm) chroot, as on a fresh PC:
# apt resolves its dependencies from the archive; then the installed programs run against
# the installed simulator (a readout, its summary, a PDF), and the package is removed
# again, leaving none of its files. Needs root and network access to the Debian archive.
#   scripts/chroot-install.sh PACKAGE.deb [CHROOT]   (default CHROOT: /var/tmp/hl-bookworm,
#   made with debootstrap when missing)
set -euo pipefail
deb=$(readlink -f "${1:?usage: chroot-install.sh PACKAGE.deb [CHROOT]}")
root=${2:-/var/tmp/hl-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "chroot-install.sh: needs root" >&2; exit 2; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi
cleanup() {
  for m in dev/pts dev proc; do mountpoint -q "$root/$m" && umount "$root/$m"; done
  rm -f "$root/tmp/$(basename "$deb")"
}
trap cleanup EXIT
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

chroot "$root" /bin/bash -euo pipefail -c '
  export DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
  deb=/tmp/'"$(basename "$deb")"'
  apt-get update -qq
  apt-get install -y -qq "$deb" >/dev/null
  work=$(mktemp -d)
  hlsim --record-days 7 --link "$work/terminal" >"$work/sim.log" 2>&1 &
  sim=$!
  for i in $(seq 50); do [ -e "$work/terminal" ] && break; sleep 0.1; done
  hlctl --device "$work/terminal" info
  hlctl --device "$work/terminal" read-data "$work/week.hld"
  hlctl summary "$work/week.hld" --by week >/dev/null
  hlminid --print-pdf "$work/week.pdf" "$work/week.hld" 2>/dev/null
  hlmini --help >/dev/null
  [ -s "$work/week.pdf" ]
  kill $sim
  wait $sim || true
  files=$(dpkg -L horalux-dere | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
  apt-get remove -y -qq horalux-dere >/dev/null
  left=$(for f in $files; do if [ -e "$f" ]; then echo "$f"; fi; done)
  [ -z "$left" ] || { echo "left behind: $left" >&2; exit 1; }
  echo "clean chroot: installed with its dependencies, ran, removed without a trace"
'
