#!/usr/bin/env bash
# Installs what is missing, builds, starts the terminal simulator and runs hlctl info against
# it, then shows a program at work on the simulator (its port for this run only; the user's
# settings are not changed). Without a display the program runs under Xvfb and leaves a
# screenshot.
#
#   bash scripts/demo.sh          the working-time book: three simulated terminals collected
#                                 weekly over six weeks into an archive (scripts/demo-archive.sh:
#                                 build/archiv, with names, plans, a Bundesland, an absence, and
#                                 the last complete month's timesheet build/Stundenzettel-*.pdf);
#                                 hlminid opens the archive's window on that month
#   bash scripts/demo.sh readout  the readout program hlminid: the simulator holds a week of
#                                 recordings, read as "Datentransfer" > "Daten lesen" reads
#                                 them (into build/woche.hld); hlminid opens the read week
#                                 with its listing and its "Auswertung" side by side
#   bash scripts/demo.sh setup    the setup program hlmini on a simulator without recordings
#
# For the tests: with HL_DEMO_OUT=DIR nothing is installed or built (the build in $HL_BUILD,
# default build/, is used), the program always runs under Xvfb, and the read week and the
# screenshot go to DIR.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-book}
case "$mode" in
  book) program=readout/hlminid; sim_args=() ;;
  readout) program=readout/hlminid; sim_args=(--record-days 7) ;;
  setup) program=setup/hlmini; sim_args=() ;;
  *) echo "usage: $0 [readout|setup]" >&2; exit 2 ;;
esac
bin=${HL_BUILD:-$top/build}
out=${HL_DEMO_OUT:-}
if [ -z "$out" ]; then
  bash "$top/scripts/deps.sh"
  bash "$top/scripts/build.sh" "$bin"
  out=$bin
fi

first=$(mktemp)
"$bin/sim/hlsim" "${sim_args[@]}" >"$first" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$first"' EXIT
for _ in $(seq 50); do [ -s "$first" ] && break; sleep 0.1; done
device=$(head -n 1 "$first")
echo "Simulator on $device"

"$bin/tools/hlctl" --device "$device" info

name=$(basename "$program")
args=(--device "$device")
screen=800x600
if [ "$mode" = book ]; then
  bash "$top/scripts/demo-archive.sh" "$bin" "$out"
  # The archive's window on the last complete month, per week, as at a month's end.
  args+=("$out/archiv" --last-month)
  name=archiv
  screen=1280x800
elif [ "$name" = hlminid ]; then
  # The transaction of "Daten lesen", then the readout as the user sees it after reading.
  "$bin/tools/hlctl" --device "$device" read-data "$out/woche.hld"
  echo "Read the simulated week into $out/woche.hld"
  args+=("$out/woche.hld" --summary)
fi
if [ -x "$bin/$program" ]; then
  if [ -n "${DISPLAY:-}" ] && [ -z "${HL_DEMO_OUT:-}" ]; then
    "$bin/$program" "${args[@]}"
  else
    shot=$out/$name.png
    echo "No display: $(basename "$program") runs under Xvfb; a screenshot goes to $shot"
    xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
      QT_QPA_PLATFORM=xcb "$0" "${@:2}" & program=$!
      # Until its window shows (a slow or instrumented build takes longer), then its paint.
      window=$(timeout 60 xdotool search --sync --onlyvisible --pid $program | head -n 1) || true
      # No window manager places it: the window takes the whole screen, as a maximised one.
      [ -n "$window" ] && xdotool windowmove "$window" 0 0 windowsize "$window" 100% 100% || true
      sleep 2; import -window root "$1"; kill $program' "$bin/$program" "$shot" "${args[@]}"
  fi
fi
