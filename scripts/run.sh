#!/usr/bin/env bash
# Builds everything and runs the client (headless when there is no display); its exit status is the script's.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/client/ketrapoker "$@"
