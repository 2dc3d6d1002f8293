#!/usr/bin/env bash
# Makes the demo's working-time book: three simulated terminals (hlsim, idents 10000001 to
# 10000003), each collected as the weekly job collects it (hlctl collect with the export and
# the deletion, every Friday at 23:05 when the day's work has ended, under faketime) from two
# weeks before the last complete month to its last day, then the names, a weekly plan per
# person, an opening balance, the Bundesland and an absence, and the last complete month's
# timesheet as a PDF.
#
#   bash scripts/demo-archive.sh BUILD OUT
#
# The archive goes to OUT/archiv (made anew), the export to OUT/export.txt, the timesheet to
# OUT/Stundenzettel-YYYY-MM.pdf. "Today" is HL_DEMO_TODAY (YYYY-MM-DD) when set, else the date.
set -euo pipefail
bin=$1
out=$2
today=${HL_DEMO_TODAY:-$(date +%F)}
archive=$out/archiv
rm -rf "$archive" "$out/export.txt" "$out/demo-sim"
mkdir -p "$archive" "$out/demo-sim"

this_month=$(date -d "$today" +%Y-%m-01)
month_first=$(date -d "$this_month -1 month" +%F)
month_last=$(date -d "$this_month -1 day" +%F)
month=$(date -d "$month_first" +%m.%Y)

# Weekdays after day $1 up to day $2, both YYYY-MM-DD.
weekdays() {
  local d n=0
  d=$(date -d "$1 +1 day" +%F)
  while [[ ! "$d" > "$2" ]]; do
    [ "$(date -d "$d" +%u)" -le 5 ] && n=$((n + 1))
    d=$(date -d "$d +1 day" +%F)
  done
  echo $n
}

# Collects terminal $1 (1 to 3) holding $2 working days up to day $3, read at 23:05 (the
# terminal's clock at 23:00): every day's work has ended, no activity runs on into the next
# collection. Each collection's recordings are its own (the seed counts the collections); the
# ident stays the terminal's (hlsim makes it 10000000 + seed % 90000000).
collect() {
  local seed=$(($1 + 90000000 * collections)) days=$2 day=$3 link=$out/demo-sim/tty$1 sim
  "$bin/sim/hlsim" --seed "$seed" --record-days "$days" --clock "$(date -d "$day" +%d.%m.%Y) 23:00:00" \
    --link "$link" >"$out/demo-sim/sim$1.out" 2>&1 &
  sim=$!
  for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.1; done
  faketime "$day 23:05:00" "$bin/tools/hlctl" --device "$link" collect --archive "$archive" \
    --export "$out/export.txt" --delete >>"$out/demo-sim/collect.out" 2>&1 || {
    kill "$sim" 2>/dev/null || true
    echo "demo-archive.sh: the collection of terminal $1 on $day failed:" >&2
    tail -n 5 "$out/demo-sim/collect.out" >&2
    exit 1
  }
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
}

# Every Friday from two weeks before the month on, then the month's last day.
day=$(date -d "$month_first -14 days" +%F)
while [ "$(date -d "$day" +%u)" -ne 5 ]; do day=$(date -d "$day +1 day" +%F); done
plan_from=$(date -d "$day -4 days" +%F) # the Monday of the first week collected
previous=$(date -d "$day -7 days" +%F)
collections=0
while [[ "$day" < "$month_last" || "$day" == "$month_last" ]]; do
  for seed in 1 2 3; do collect "$seed" "$(weekdays "$previous" "$day")" "$day"; done
  collections=$((collections + 1))
  previous=$day
  day=$(date -d "$day +7 days" +%F)
done
if [ "$(weekdays "$previous" "$month_last")" -gt 0 ]; then
  for seed in 1 2 3; do collect "$seed" "$(weekdays "$previous" "$month_last")" "$month_last"; done
  collections=$((collections + 1))
fi
echo "Collected 3 terminals $collections times from $(date -d "$plan_from" +%d.%m.%Y) to $(date -d "$month_last" +%d.%m.%Y) into $archive"

hlctl() { "$bin/tools/hlctl" archive --archive "$archive" "$@" >/dev/null; }
from=$(date -d "$plan_from" +%d.%m.%Y)
hlctl name 10000001 "Anna Müller"
hlctl name 10000002 "Jan Berger"
hlctl name 10000003 "Ece Kaya"
hlctl plan 10000001 --from "$from" "Mo-Do=8:00 Fr=6:00"
hlctl plan 10000002 --from "$from" "Mo-Fr=7:42"
hlctl plan 10000003 --from "$from" "Mo-Fr=8:00"
hlctl balance 10000002 --from "$from" -- -4:15
hlctl holiday land BY
hlctl office "Büro Beispiel"
# Two days of Urlaub in the month's second week (its Tuesday and Wednesday).
tuesday=$(date -d "$month_first +7 days" +%F)
while [ "$(date -d "$tuesday" +%u)" -ne 2 ]; do tuesday=$(date -d "$tuesday +1 day" +%F); done
hlctl absence 10000003 "$(date -d "$tuesday" +%d.%m.%Y)..$(date -d "$tuesday +1 day" +%d.%m.%Y)" Urlaub
sheet=$out/Stundenzettel-$(date -d "$month_first" +%Y-%m).pdf
hlctl timesheet --month "$month" "$sheet"
echo "Wrote the timesheet of $month to $sheet"
