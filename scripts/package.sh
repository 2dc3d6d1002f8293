#!/usr/bin/env bash
# Builds the Debian package from a build folder (default build/, configured here with a
# default build's prefix /usr/local, which the package must not take over) and checks it: its control data and dependencies, the files every package must
# hold, its desktop entries (desktop-file-validate), its man pages. With --install it also
# installs the package with its dependencies, runs the installed programs' help, and removes
# it again, checking that nothing of it stays behind (needs root; CI does it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build
install=false
for arg in "$@"; do
  case $arg in
    --install) install=true ;;
    *) dir=$arg ;;
  esac
done

bash "$top/scripts/build.sh" "$dir" -DCMAKE_INSTALL_PREFIX=/usr/local
rm -f "$dir"/horalux-dere_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(readlink -f "$(ls "$dir"/horalux-dere_*.deb)")
echo "== $deb"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
echo "$contents"

fail() { echo "package.sh: $*" >&2; exit 1; }
expected=(
  ./usr/bin/hlmini ./usr/bin/hlctl ./usr/bin/hlsim
  ./usr/share/man/man1/hlmini.1 ./usr/share/man/man1/hlminid.1 ./usr/share/man/man1/hlctl.1 ./usr/share/man/man1/hlsim.1
  ./usr/share/bash-completion/completions/hlctl ./usr/share/bash-completion/completions/hlsim
  ./usr/lib/systemd/user/hlctl-collect.service ./usr/lib/systemd/user/hlctl-collect.timer
  ./usr/lib/udev/rules.d/99-horalux-latency.rules
  ./usr/lib/horalux/hlctl-sheets.so
)
# Every desktop entry, MIME type and icon of the source tree.
for f in "$top"/packaging/*.desktop; do expected+=("./usr/share/applications/$(basename "$f")"); done
for f in "$top"/packaging/*-mime.xml; do expected+=("./usr/share/mime/packages/$(basename "$f")"); done
for f in "$top"/packaging/*.svg; do expected+=("./usr/share/icons/hicolor/scalable/apps/$(basename "$f")"); done
# The readout program, where this tree builds it.
[ -x "$dir/readout/hlminid" ] && expected+=(./usr/bin/hlminid)
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "$f missing from the package"
done
depends=$(dpkg-deb --field "$deb" Depends)
for d in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libc6; do
  grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for f in "$unpacked"/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" || fail "$(basename "$f") is not a valid desktop entry"
done
for f in "$unpacked"/usr/share/man/man1/*.1; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$f" 2>&1 >/dev/null) || fail "man $f failed"
  [ -z "$out" ] || fail "man $(basename "$f"): $out"
done
grep -q "^ExecStart=/usr/bin/hlctl collect " "$unpacked/usr/lib/systemd/user/hlctl-collect.service" ||
  fail "the service does not run /usr/bin/hlctl collect"

if $install; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  /usr/bin/hlctl --help >/dev/null
  # hlctl finds its sheet module where the package put it: a workbook of an empty archive.
  sheets=$(mktemp -d)
  touch "$sheets/archive.sqlite"
  /usr/bin/hlctl archive --archive "$sheets" summary --format xlsx --output "$sheets/leer.xlsx" ||
    fail "the installed hlctl could not write a workbook"
  rm -rf "$sheets"
  /usr/bin/hlsim --help >/dev/null
  QT_QPA_PLATFORM=offscreen /usr/bin/hlmini --help >/dev/null
  dpkg -L horalux-dere >/dev/null
  dpkg -r horalux-dere >/dev/null
  for f in "${expected[@]}"; do
    [ ! -e "${f#.}" ] || fail "${f#.} left behind after removal"
  done
  echo "installed and removed cleanly"
fi
echo "package ok: $(basename "$deb")"
