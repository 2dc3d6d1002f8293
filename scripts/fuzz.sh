#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs each one for
# SECONDS (default 30) on its seed corpus, one after the other. A finding stops the run with
# the input saved in build-fuzz/findings/ and fails the script. A target with a dictionary
# (tests/fuzz/TARGET.dict: the markers of its format) runs with it.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. bash scripts/fuzz.sh 3600 fuzz_link_answers
# Inputs that reach new code are kept in build-fuzz/corpus/TARGET (a later run goes on from
# them), never in the committed seeds of tests/fuzz/corpus/TARGET.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
dir=$top/build-fuzz

HL_TARGETS=hl_fuzz bash "$top/scripts/build.sh" "$dir" -DCMAKE_CXX_COMPILER=clang++ -DHL_FUZZ=ON \
  -DHL_BUILD_TESTS=OFF -DHL_BUILD_BENCH=OFF

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$top"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
  done
fi

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$dir/findings"
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t"
  echo "== $t: $seconds s"
  log=$dir/$t.log
  # A target's dictionary of its format's markers, where it has one.
  dict=()
  [ -f "$top/tests/fuzz/$t.dict" ] && dict=(-dict="$top/tests/fuzz/$t.dict")
  if ! "$dir/tests/fuzz/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/findings/$t-" \
      "$dir/corpus/$t" "$top/tests/fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$t: finding, see $dir/findings/ and $log"
    exit 1
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log" || true
done
