#!/usr/bin/env bash
# Runs every benchmark program of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
# Each runs in the build folder, where whatever a benchmark writes beside it belongs.
for b in build/default/bench/bench_* build/default/*/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "=== $(basename "$b")"
  (cd build/default && "$OLDPWD/$b" "$@")
done
