#!/usr/bin/env bash
# The kill-during-collection scan: a collection with export and deletion
#   hlctl collect --archive A --export A/export.txt --delete
# against a simulated terminal behind a network serial server (hlsim --tcp 0) with a full
# recording, paced at 9600 baud as a real line, is killed 0.5 s, 1 s, 1.5 s ... into its run,
# with SIGTERM and with SIGKILL, until a kill comes after its end; each time the collection
# is then run again to its end. Afterwards the archive and the export must hold exactly the
# rows of an undisturbed collection of the same recording: no row twice, none missing, none
# that the terminal did not record, no export line twice.
#
#   bash scripts/kill-scan.sh [BUILD_DIR]     (default: build)
#
# Environment: STORAGE=events|days (default events), DAYS (working days recorded, 400),
# STEP (seconds between kill points, 0.5), SIGNALS ("TERM KILL"), JOBS (runs at once, 4),
# KEEP=1 keeps the work folder. Prints one line per run and the figures at the end; exits 1
# when the archive, the export or the terminal shows a fault.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build}" && pwd)
hlctl=$bin/tools/hlctl
hlsim=$bin/sim/hlsim
storage=${STORAGE:-events}
days=${DAYS:-400}
step=${STEP:-0.5}
signals=${SIGNALS:-TERM KILL}
jobs=${JOBS:-4}
export TZ=${TZ:-Europe/Berlin}
for f in "$hlctl" "$hlsim"; do
  [ -x "$f" ] || { echo "kill-scan: $f is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d /tmp/kill-scan.XXXXXX)
cleanup() {
  jobs -p | xargs -r kill 2>/dev/null
  cat "$work"/*/sim.pid 2>/dev/null | xargs -r kill 2>/dev/null
  [ "${KEEP:-0}" = 1 ] && echo "kill-scan: work folder $work" || rm -rf "$work"
}
trap cleanup EXIT

# Starts a paced simulator with the recording in folder $1; its device goes to $1/device.
start_sim() {
  "$hlsim" --tcp 0 --baud 9600 --record-days "$days" --storage "$storage" \
    --clock "11.12.2026 18:00:00" >"$1/device" 2>"$1/sim.err" &
  echo $! >"$1/sim.pid"
  for _ in $(seq 100); do [ -s "$1/device" ] && return 0; sleep 0.05; done
  echo "kill-scan: the simulator did not start: $(cat "$1/sim.err")" >&2
  return 1
}
stop_sim() {
  kill "$(cat "$1/sim.pid")" 2>/dev/null
  wait "$(cat "$1/sim.pid")" 2>/dev/null
  rm -f "$1/sim.pid"
}
# The collection in folder $1, its output to $2; with & the background process is hlctl itself.
collect() {
  exec "$hlctl" --device "$(head -n 1 "$1/device")" collect --archive "$1/A" --export "$1/A/export.txt" --delete \
    >>"$2" 2>&1
}

# The reference: one undisturbed collection, and how long it takes.
ref=$work/reference
mkdir -p "$ref"
start_sim "$ref" || exit 2
t0=$(date +%s.%N)
(collect "$ref" "$ref/out") || { echo "kill-scan: the undisturbed collection failed:" >&2; cat "$ref/out" >&2; exit 2; }
t1=$(date +%s.%N)
stop_sim "$ref"
"$hlctl" archive --archive "$ref/A" list | sort >"$ref/list"
tail -n +2 "$ref/A/export.txt" | sort >"$ref/export"
ref_twice=$(($(wc -l <"$ref/export") - $(sort -u "$ref/export" | wc -l)))
rows=$(wc -l <"$ref/list")
length=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
echo "kill-scan: $storage, $days days recorded, $rows rows; an undisturbed collection takes $length s"
[ "$rows" -gt 0 ] || { echo "kill-scan: the reference holds no rows" >&2; exit 2; }

# One run: kill the collection $2 s into its run with signal $1, run it again, compare.
run() {
  local sig=$1 at=$2 dir=$work/$1-$2 verdict=ok
  mkdir -p "$dir"
  start_sim "$dir" || { echo "$sig $at simulator-failed" >"$dir/verdict"; return; }
  collect "$dir" "$dir/out1" &
  local pid=$!
  sleep "$at"
  local when=killed
  kill -0 "$pid" 2>/dev/null || when=ended-before
  kill -s "$sig" "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  local first=$?
  # Run again until one run gets through (a line that fails under load is no fault of the
  # data; what the failed run left must then add nothing either).
  local second tries=0
  while :; do
    (collect "$dir" "$dir/out2")
    second=$?
    tries=$((tries + 1))
    [ "$second" -eq 0 ] || [ "$tries" -ge 3 ] && break
  done
  stop_sim "$dir"
  "$hlctl" archive --archive "$dir/A" list 2>/dev/null | sort >"$dir/list"
  tail -n +2 "$dir/A/export.txt" 2>/dev/null | sort >"$dir/export"
  local a_missing a_invented a_twice e_missing e_invented e_twice
  a_missing=$(comm -23 "$ref/list" <(sort -u "$dir/list") | wc -l)
  a_invented=$(comm -13 "$ref/list" <(sort -u "$dir/list") | wc -l)
  a_twice=$(uniq -d "$dir/list" | wc -l)
  e_missing=$(comm -23 "$ref/export" <(sort -u "$dir/export") | wc -l)
  e_invented=$(comm -13 "$ref/export" <(sort -u "$dir/export") | wc -l)
  # Lines beyond those the undisturbed export itself repeats (two equal events of a day).
  e_twice=$(($(wc -l <"$dir/export") - $(sort -u "$dir/export" | wc -l) - ref_twice))
  [ "$second" -ne 0 ] && verdict=fault
  [ $((a_missing + a_invented + a_twice + e_missing + e_invented + e_twice)) -gt 0 ] && verdict=fault
  echo "$sig $at $when first=$first again=$second runs=$tries archive(missing=$a_missing invented=$a_invented twice=$a_twice)" \
    "export(missing=$e_missing invented=$e_invented twice=$e_twice) $verdict" >"$dir/verdict"
  cat "$dir/verdict"
}

# Kill points up to one step past the undisturbed length (a slower run may still be going).
read -r -a points < <(awk -v s="$step" -v l="$length" 'BEGIN { for (t = s; t < l + s; t += s) printf "%g ", t }')
for sig in $signals; do
  for at in "${points[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run "$sig" "$at" &
  done
done
wait

verdicts=$(cat "$work"/*/verdict)
runs=$(grep -c . <<<"$verdicts")
killed=$(grep -c ' killed ' <<<"$verdicts")
faults=$(grep -c ' fault$' <<<"$verdicts")
rerun=$(grep -vc ' runs=1 ' <<<"$verdicts")
echo "kill-scan: $runs runs, $killed kill points inside a collection ($signals every $step s)," \
  "$faults with faults of the archive, the export or the terminal," \
  "$rerun where the next collection had to be run more than once"
[ "$faults" -eq 0 ]
