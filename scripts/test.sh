#!/usr/bin/env bash
# Builds and runs every test: the normal build, then ASan+UBSan (which also makes the fuzz targets), then
# ThreadSanitizer, then each fuzz target briefly. Each build's tests run while the next build compiles (the tests
# mostly wait on loopback servers, and every build folder has a sandbox of its own), and the fuzz targets run beside
# the ThreadSanitizer tests. A test stage's output is printed whole when it ends, and a failed stage says so in the
# log and in the stage times.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-openal.supp}

# Wall time of each stage, printed at the end (and on an early exit) so every log shows where the time goes. A
# stage that ran beside another says so: their times overlap, and the total is the run's wall time.
stages=() run_start=$SECONDS tests_pid=
work=$(mktemp -d)
stage_time() { stages+=("$(printf '%-30s %5d s  %s' "$1" "$2" "${3:-}")"); }
finish() {
  # A test stage still running when a build fails is waited for, so that its log and time are not lost.
  if [ -n "$tests_pid" ]; then collect_tests "(the run stopped)"; fi
  echo "=== stage times"
  printf '  %s\n' "${stages[@]}"
  printf '  %-30s %5d s\n' total $((SECONDS - run_start))
  if [ -s "$work/retried" ]; then
    echo "=== tests with a failed run (a second run decided)"
    head -n 300 "$work/retried"
  fi
  # The failed tests and their output come last, so that the end of a long log always says what failed.
  if [ -s "$work/failures" ]; then
    echo "=== failed tests"
    head -n 400 "$work/failures"
  fi
  rm -rf "$work"
}
trap finish EXIT

status=0
# beside: what runs in the background meanwhile, for the stage-time note.
beside() { if [ -n "$tests_pid" ] && kill -0 "$tests_pid" 2>/dev/null; then echo "beside $tests_preset: tests"; fi; }

# build PRESET [TARGET]: configures and builds in the foreground; a failed build ends the run. Beside a test stage
# the compilers run at a lower priority, so that the tests' servers and clients answer within their time budgets.
build() {
  local preset=$1 start=$SECONDS note nice=()
  note=$(beside)
  [ -z "$note" ] || { tests_beside+="${tests_beside:+, }$preset"; nice=(nice -n 10); }
  echo "=== $preset: configure and build${note:+ ($note)}"
  if ! { cmake --preset "$preset" >/dev/null &&
         "${nice[@]}" cmake --build --preset "$preset" -j "$jobs" ${2:+--target "$2"}; }; then
    stage_time "$preset: configure and build" $((SECONDS - start)) "FAILED${note:+, $note}"
    echo "=== $preset: build FAILED"
    exit 1
  fi
  stage_time "$preset: configure and build" $((SECONDS - start)) "$note"
}

# prune PRESET: once a sanitizer build is linked, its objects, archives and precompiled headers are removed: its
# tests and fuzz targets need only the programs, and the three builds' intermediates would otherwise take a third of
# the run's disk. A later build of that preset compiles them again (from the compiler cache where there is one). The
# normal build keeps its own, for the client's build command.
prune() {
  find "build/$1" -type f \( -name '*.o' -o -name '*.a' -o -name '*.pch' \) -delete
}

# run_tests PRESET JOBS: the preset's tests in the background, their output into a log of their own. A test that
# fails runs once more: the stage passes when the second run passes, and the end of the log lists every test that
# failed a run, with that run's output, so a flaky test is seen and mended rather than costing a whole run.
run_tests() {
  tests_preset=$1 tests_start=$SECONDS tests_beside=
  echo "=== $1: tests started (-j $2)"
  (
    if [ "$1" = tsan ]; then
      # ThreadSanitizer needs the classic address-space layout on kernels with high mmap randomisation.
      setarch "$(uname -m)" -R ctest --preset "$1" -j "$2" --repeat until-pass:2
    else
      ctest --preset "$1" -j "$2" --repeat until-pass:2
    fi
  ) >"$work/$1.tests.log" 2>&1 &
  tests_pid=$!
}
# failures LOG: the list of failed tests in a stage's log, then each failed test's own output: from its result line
# to the next result or start line of any test.
failures() {
  echo "--- $tests_preset"
  sed -n '/The following tests FAILED/,$p' "$1"
  failed_cases '\*\*\*' "$1"
  awk '/^ *[0-9]+\/[0-9]+ Test +#/ { show = ($0 ~ /\*\*\*/) }
       /^ +Start +[0-9]+:/ { show = 0 }
       show && n++ < 300' "$1"
}
# failed_cases PATTERN LOG: the GoogleTest cases that failed inside the log's CTest entries whose result line matches
# the pattern (an entry runs a whole suite), and those that never finished (the program crashed or timed out in them).
failed_cases() {
  awk -v bad="$1" '
    function unfinished() { if (cur != "") print "  " cur " (did not finish)"; cur = "" }
    /^ *([0-9]+\/[0-9]+ )?Test +#/ { unfinished(); show = ($0 ~ bad); next }
    /^ +Start +[0-9]+:/ { unfinished(); show = 0; next }
    !show { next }
    /^\[ RUN      \] / { cur = $4 }
    /^\[       OK \] |^\[  SKIPPED \] / { cur = "" }
    /^\[  FAILED  \] [^ ]+\.[^ ]+/ { name = $4; sub(/,$/, "", name); if (name == cur) { print "  " name; cur = "" } }
    END { unfinished() }' "$2" | awk '!seen[$0]++ { if (!n++) print "failed test cases:"; print }'
}
# retried LOG: each test of a stage's log with a failed run (a crash, a time-out or a failure), and that run's output.
retried() {
  failed_cases '\*\*\*(Failed|Exception|Timeout)' "$1"
  awk '/^ *([0-9]+\/[0-9]+ )?Test +#/ { show = ($0 ~ /\*\*\*(Failed|Exception|Timeout)/) }
       /^ +Start +[0-9]+:/ { show = 0 }
       show && n++ < 200' "$1"
}
# collect_tests [NOTE]: waits for the running test stage and prints its log and result; the note says what ran
# meanwhile (by default the builds that started while it ran).
collect_tests() {
  local rc=0 note=${1:-${tests_beside:+beside $tests_beside: build}}
  wait "$tests_pid" || rc=$?
  tests_pid=
  echo "=== $tests_preset: tests (output)"
  cat "$work/$tests_preset.tests.log"
  if grep -qE '\*\*\*(Failed|Exception|Timeout)' "$work/$tests_preset.tests.log"; then
    { echo "--- $tests_preset"; retried "$work/$tests_preset.tests.log"; } >>"$work/retried"
  fi
  if [ "$rc" -ne 0 ]; then
    status=1 note="FAILED${note:+, $note}"
    echo "=== $tests_preset: tests FAILED"
    failures "$work/$tests_preset.tests.log" >>"$work/failures"
  fi
  stage_time "$tests_preset: tests" $((SECONDS - tests_start)) "$note"
}

build default
run_tests default "$jobs"
build sanitize
prune sanitize
collect_tests
run_tests sanitize "$jobs"
build tsan
prune tsan
collect_tests

# The fuzz stage shares one budget of wall time (KTV_FUZZ_BUDGET seconds, default 300) among all targets, run
# KTV_FUZZ_PARALLEL at a time (default half the cores), at least KTV_FUZZ_MIN seconds (default 10) each;
# KTV_FUZZ_SECONDS fixes the time of every target instead. The ThreadSanitizer tests run meanwhile with a job per
# core: they share the cores with the fuzz targets while those run, and have them all once the targets are done.
targets=()
for f in build/sanitize/fuzz/fuzz_*; do [ -f "$f" ] && [ -x "$f" ] && targets+=("$(basename "$f")"); done
budget=${KTV_FUZZ_BUDGET:-300} min=${KTV_FUZZ_MIN:-10}
parallel=${KTV_FUZZ_PARALLEL:-$(( jobs > 1 ? jobs / 2 : 1 ))}
each=${KTV_FUZZ_SECONDS:-}
if [ -z "$each" ] && [ ${#targets[@]} -gt 0 ]; then
  each=$((budget * parallel / ${#targets[@]}))
  [ "$each" -lt "$min" ] && each=$min
  [ "$each" -gt 60 ] && each=60
fi
run_tests tsan "$jobs"
fuzz_start=$SECONDS
echo "=== fuzz: ${#targets[@]} targets, ${each:-0} s each, $parallel at a time (beside tsan: tests)"
fuzz_logs=$work/fuzz
mkdir -p "$fuzz_logs"
run_fuzz() { if scripts/fuzz.sh "$1" "$2" >"$fuzz_logs/$1.log" 2>&1; then touch "$fuzz_logs/$1.ok"; fi; }
# In a subshell of its own, so that waiting for a fuzz target never waits for the test stage.
(
  running=0
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
    run_fuzz "$t" "$each" &
    running=$((running + 1))
  done
  wait || true
)
fuzz_time=$((SECONDS - fuzz_start))
collect_tests "beside fuzz: run"
fuzz_pass=0 fuzz_fail=0
for t in "${targets[@]}"; do
  cat "$fuzz_logs/$t.log"
  if [ -f "$fuzz_logs/$t.ok" ]; then
    fuzz_pass=$((fuzz_pass + 1))
  else
    fuzz_fail=$((fuzz_fail + 1)); status=1
    { echo "--- fuzz: $t"; tail -n 120 "$fuzz_logs/$t.log"; } >>"$work/failures"
  fi
done
echo "fuzz: ${fuzz_pass} passed, ${fuzz_fail} failed"
fuzz_note="beside tsan: tests"
[ "$fuzz_fail" -eq 0 ] || fuzz_note="FAILED, $fuzz_note"
stage_time "fuzz: run" "$fuzz_time" "$fuzz_note"
exit $status
