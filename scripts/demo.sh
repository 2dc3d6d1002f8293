#!/usr/bin/env bash
# Installs what is missing, builds, starts the terminal simulator and runs hlctl info against
# it, then opens the setup program on the simulator (its port for this run only; the
# user's settings are not changed). Without a display the programs run under Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
bin=$top/build

out=$(mktemp)
"$bin/sim/hlsim" >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
device=$(head -n 1 "$out")
echo "Simulator on $device"

"$bin/tools/hlctl" --device "$device" info

if [ -x "$bin/setup/hlmini" ]; then
  if [ -n "${DISPLAY:-}" ]; then
    "$bin/setup/hlmini" --device "$device"
  else
    echo "No display: hlmini runs under Xvfb; a screenshot goes to $top/build/hlmini.png"
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c "\"$bin/setup/hlmini\" --device \"$device\" & sleep 4; import -window root \"$top/build/hlmini.png\"; kill %1"
  fi
fi
