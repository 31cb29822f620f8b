#!/usr/bin/env bash
# Builds and runs every test: the normal build, then ASan+UBSan, then ThreadSanitizer, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

status=0
for preset in default sanitize tsan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  if [ "$preset" = tsan ]; then
    # ThreadSanitizer needs the classic address-space layout on kernels with high mmap randomisation.
    setarch "$(uname -m)" -R ctest --preset "$preset" -j "$jobs" || status=1
  else
    ctest --preset "$preset" -j "$jobs" || status=1
  fi
done

echo "=== fuzz: configure, build and run each target for ${KTV_FUZZ_SECONDS:-20} s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
fuzz_pass=0 fuzz_fail=0
for f in build/fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  if scripts/fuzz.sh "$(basename "$f")" "${KTV_FUZZ_SECONDS:-20}"; then
    fuzz_pass=$((fuzz_pass + 1))
  else
    fuzz_fail=$((fuzz_fail + 1)); status=1
  fi
done
echo "fuzz: ${fuzz_pass} passed, ${fuzz_fail} failed"
exit $status
