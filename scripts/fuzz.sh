#!/usr/bin/env bash
# scripts/fuzz.sh TARGET SECONDS: runs one libFuzzer target (built by the "sanitize" preset, beside its tests) from
# its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:-60}
bin=build/sanitize/fuzz/$target
if [ ! -x "$bin" ]; then
  cmake --preset sanitize >/dev/null && cmake --build --preset sanitize --target "$target"
fi
# What a target writes to the temporary folder stays under the build folder.
export TMPDIR="$PWD/build/sanitize/fuzz-tmp"
mkdir -p "$TMPDIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seeds=fuzz/corpus/${target#fuzz_}
dirs=("$work")
[ -d "$seeds" ] && dirs+=("$seeds")
# Per-target extras: fuzz/dict/<name>.dict is passed as the dictionary, and fuzz/options/<name>.options holds
# further libFuzzer flags, one per line (for example -malloc_limit_mb=512).
name=${target#fuzz_}
extra=()
[ -f "fuzz/dict/$name.dict" ] && extra+=("-dict=fuzz/dict/$name.dict")
if [ -f "fuzz/options/$name.options" ]; then
  while IFS= read -r opt; do
    case "$opt" in -*) extra+=("$opt") ;; esac
  done <"fuzz/options/$name.options"
fi
echo "fuzz: $target for $seconds s"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=0 -artifact_prefix="$work/" "${extra[@]}" "${dirs[@]}" 2>"$work/log" || {
  tail -n 60 "$work/log"
  # The input that failed is kept under the build folder and shown, so that a CI log alone reproduces it.
  kept=build/sanitize/fuzz-artifacts/$name
  mkdir -p "$kept"
  for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -f "$f" ] || continue
    cp "$f" "$kept/"
    echo "fuzz: input $(basename "$f") ($(stat -c %s "$f") bytes), kept in $kept; its first bytes as base64:"
    head -c 2048 "$f" | base64 -w 120
  done
  echo "fuzz: $target FAILED"; exit 1; }
grep -E '^(Done|#[0-9]+ +DONE)' "$work/log" | tail -n 1 || true
