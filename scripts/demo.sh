#!/usr/bin/env bash
# Installs what is missing, builds, starts the terminal simulator and runs hlctl info against
# it, then opens a program on the simulator (its port for this run only; the user's settings
# are not changed). Without a display the program runs under Xvfb and leaves a screenshot.
#
#   bash scripts/demo.sh          the readout program hlminid; the simulator holds a week of
#                                 recordings, ready for "Datentransfer" > "Daten lesen"
#   bash scripts/demo.sh setup    the setup program hlmini on a simulator without recordings
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-readout}" in
  readout) program=readout/hlminid; sim_args=(--record-days 7) ;;
  setup) program=setup/hlmini; sim_args=() ;;
  *) echo "usage: $0 [setup]" >&2; exit 2 ;;
esac
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
bin=$top/build

out=$(mktemp)
"$bin/sim/hlsim" "${sim_args[@]}" >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
device=$(head -n 1 "$out")
echo "Simulator on $device"

"$bin/tools/hlctl" --device "$device" info

name=$(basename "$program")
if [ -x "$bin/$program" ]; then
  if [ -n "${DISPLAY:-}" ]; then
    "$bin/$program" --device "$device"
  else
    echo "No display: $name runs under Xvfb; a screenshot goes to $top/build/$name.png"
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c "\"$bin/$program\" --device \"$device\" & sleep 4; import -window root \"$top/build/$name.png\"; kill %1"
  fi
fi
