#!/usr/bin/env bash
# Builds and runs every test: the normal build, then ASan+UBSan, then ThreadSanitizer, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# Wall time of each stage, printed at the end (and on an early exit) so every log shows where the time goes.
stages=() run_start=$SECONDS stage_start=$SECONDS
stage_done() { stages+=("$(printf '%-28s %5d s' "$1" $((SECONDS - stage_start)))"); stage_start=$SECONDS; }
print_times() {
  echo "=== stage times"
  printf '  %s\n' "${stages[@]}"
  printf '  %-28s %5d s\n' total $((SECONDS - run_start))
}
trap print_times EXIT

status=0
for preset in default sanitize tsan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  stage_done "$preset: configure and build"
  echo "=== $preset: tests"
  if [ "$preset" = tsan ]; then
    # ThreadSanitizer needs the classic address-space layout on kernels with high mmap randomisation.
    setarch "$(uname -m)" -R ctest --preset "$preset" -j "$jobs" || status=1
  else
    ctest --preset "$preset" -j "$jobs" || status=1
  fi
  stage_done "$preset: tests"
done

# The fuzz stage shares one budget of wall time (KTV_FUZZ_BUDGET seconds, default 300) among all targets, run
# KTV_FUZZ_PARALLEL at a time (default half the cores), at least KTV_FUZZ_MIN seconds (default 10) each;
# KTV_FUZZ_SECONDS fixes the time of every target instead.
echo "=== fuzz: configure and build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
stage_done "fuzz: configure and build"
targets=()
for f in build/fuzz/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
budget=${KTV_FUZZ_BUDGET:-300} min=${KTV_FUZZ_MIN:-10}
parallel=${KTV_FUZZ_PARALLEL:-$(( jobs > 1 ? jobs / 2 : 1 ))}
each=${KTV_FUZZ_SECONDS:-}
if [ -z "$each" ] && [ ${#targets[@]} -gt 0 ]; then
  each=$((budget * parallel / ${#targets[@]}))
  [ "$each" -lt "$min" ] && each=$min
  [ "$each" -gt 60 ] && each=60
fi
echo "=== fuzz: ${#targets[@]} targets, ${each:-0} s each, $parallel at a time"
fuzz_logs=$(mktemp -d)
run_fuzz() { if scripts/fuzz.sh "$1" "$2" >"$fuzz_logs/$1.log" 2>&1; then touch "$fuzz_logs/$1.ok"; fi; }
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
  run_fuzz "$t" "$each" &
  running=$((running + 1))
done
wait || true
fuzz_pass=0 fuzz_fail=0
for t in "${targets[@]}"; do
  cat "$fuzz_logs/$t.log"
  if [ -f "$fuzz_logs/$t.ok" ]; then
    fuzz_pass=$((fuzz_pass + 1))
  else
    fuzz_fail=$((fuzz_fail + 1)); status=1
  fi
done
rm -rf "$fuzz_logs"
echo "fuzz: ${fuzz_pass} passed, ${fuzz_fail} failed"
stage_done "fuzz: run"
exit $status
