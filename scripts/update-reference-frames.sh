#!/usr/bin/env bash
# Takes the reference frames again on purpose: runs the tests whose names match the pattern (default: every test)
# in the normal build with KTV_UPDATE_REFERENCE_FRAMES=1, which makes each frame test write what it draws over its
# committed image instead of comparing, then lists the images that changed. Review each changed image before
# committing it. Usage: scripts/update-reference-frames.sh [ctest name pattern] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
pattern=${1:-.}
build=${2:-build/default}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build: run cmake --preset default and build first" >&2; exit 1; }
# The sandbox fixture starts with the tests that need it.
KTV_UPDATE_REFERENCE_FRAMES=1 ctest --test-dir "$build" -R "$pattern|sandbox_st" --output-on-failure -j "$(nproc)" || true
echo "=== reference images changed (review each before committing):"
git status --porcelain -- '*.png' | sed 's/^/  /'
