#!/usr/bin/env bash
# The kill scan of a collection: hlctl collect --export --delete over a paced simulated
# terminal (9600 baud), killed (SIGKILL) after 0.5 s, 1 s, 1.5 s ... of its run until a run
# is no longer cut, each time followed by collections run to their end; then the archive and
# the export are checked against one uncut collection of the same recording:
#   missing    rows of the recording that the archive lacks
#   invented   archive rows that the recording does not have
#   duplicate  export lines written more than once
#   unexported closed archive rows that are not in the export, or export lines not in it
# Prints one line per cut point and a summary; exits 1 when any cut point shows a fault.
#   bash scripts/kill-scan.sh [BUILD] [STEP_SECONDS] [DAYS]     (FIRST_CUT, LAST_CUT: a part only)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
step=${2:-0.5}
days=${3:-15}
hlsim=$build/sim/hlsim
hlctl=$build/tools/hlctl
work=$(mktemp -d /tmp/hl-kill-scan-XXXXXX)
export LC_ALL=C TZ=${TZ:-Europe/Berlin} HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh terminal with the same recording every time; sets $device.
start_sim() {
  [ -n "$sim_pid" ] && { kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true; }
  "$hlsim" --baud 9600 --record-days "$days" --seed 7 --clock "11.12.2026 18:00:00" >"$work/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    device=$(head -n 1 "$work/sim.out" 2>/dev/null || true)
    [ -n "$device" ] && return 0
    sleep 0.05
  done
  echo "hlsim did not start: $(cat "$work/sim.out")" >&2
  exit 2
}

# The archive's rows of folder $1 without the read-dependent parts, sorted.
rows() { { "$hlctl" archive --archive "$1" list 2>/dev/null || true; } | tail -n +2 | sort; }

collect() { "$hlctl" --device "$device" collect --archive "$1" --export "$1/export.txt" --delete; }

# The reference: one uncut collection.
start_sim
ref=$work/ref
begin=$(date +%s.%N)
collect "$ref" >/dev/null 2>&1
duration=$(echo "$(date +%s.%N) - $begin" | bc)
rows "$ref" >"$work/ref.rows"
echo "uncut collection: $(wc -l <"$work/ref.rows") rows, ${duration%.*} s; cut every $step s"

faults=0
points=0
t=${FIRST_CUT:-$step}
last=${LAST_CUT:-$(echo "$duration + 1" | bc)}
while (( $(echo "$t <= $last" | bc) )); do
  start_sim
  folder=$work/cut
  rm -rf "$folder"
  "$hlctl" --device "$device" collect --archive "$folder" --export "$folder/export.txt" --delete >/dev/null 2>&1 &
  pid=$!
  sleep "$t"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Run again to the end, after the terminal has finished the answer it was sending (at
  # most 0.3 s), as a user would; again while it fails (a line left mid-frame, a deletion
  # refused once).
  reruns=0
  for _ in 1 2 3 4 5; do
    sleep 1
    reruns=$((reruns + 1))
    collect "$folder" >/dev/null 2>"$work/rerun.err" && break || true
  done
  rows "$folder" >"$work/cut.rows"
  missing=$(comm -23 "$work/ref.rows" "$work/cut.rows" | wc -l)
  invented=$(comm -13 "$work/ref.rows" "$work/cut.rows" | wc -l)
  tail -n +2 "$folder/export.txt" 2>/dev/null | sort >"$work/export.rows" || true
  duplicate=$(uniq -d "$work/export.rows" | wc -l)
  grep -av $'\toffen$' "$work/cut.rows" >"$work/closed.rows" || true
  unexported=$(comm -3 "$work/closed.rows" <(uniq "$work/export.rows") | wc -l)
  points=$((points + 1))
  status=ok
  if (( missing + invented + duplicate + unexported > 0 )); then
    status="FAULT; last run said: $(tr '\n' ' ' <"$work/rerun.err")"
    faults=$((faults + 1))
  fi
  printf 'cut at %5s s: missing %d invented %d duplicate %d unexported %d (runs after the cut: %d)  %s\n' \
    "$t" "$missing" "$invented" "$duplicate" "$unexported" "$reruns" "$status"
  t=$(echo "$t + $step" | bc)
done
echo "$points cut points, $faults with a fault"
(( faults == 0 ))
