#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once as built, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, the link and worker tests once more with
# ThreadSanitizer (any report fails the run); then runs every fuzz target briefly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
export TZ=Europe/Berlin QT_QPA_PLATFORM=offscreen
# Two test programs at a time, no more: the link tests run the terminal protocol in real
# time, whose 200 ms read time-out a starved simulator thread on a small machine could
# outlast; the hlctl fault test, which runs many clients at once itself, runs alone.

bash "$top/scripts/build.sh" "$top/build" -DHL_SANITIZE=OFF
(cd "$top/build" && ctest --output-on-failure -j2)

# The Debian package of that build: its contents, dependencies, desktop entries and man
# pages; in CI also installed and removed again.
bash "$top/scripts/package.sh" "$top/build" ${CI:+--install}

bash "$top/scripts/build.sh" "$top/build-asan" -DHL_SANITIZE=ON -DHL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$top/build-asan" && ctest --output-on-failure)

# The threads of the link: the serial code against the simulator's threads, and the worker.
HL_TARGETS="link_TerminalLinkTest link_TransferWorkerTest link_DeleteDataTest" \
  bash "$top/scripts/build.sh" "$top/build-tsan" -DHL_TSAN=ON -DHL_BUILD_BENCH=OFF
export TSAN_OPTIONS="halt_on_error=1:suppressions=$top/scripts/tsan.supp"
(cd "$top/build-tsan" && ctest --output-on-failure -R '^link_(TerminalLink|TransferWorker|DeleteData)Test$')

# Each fuzz target for 30 s on its seeds (scripts/fuzz.sh SECONDS runs them longer).
bash "$top/scripts/fuzz.sh" 30
